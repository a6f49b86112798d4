// A resource file ("kelpton.res"): decode it, build every object it holds (string lists,
// menus, dialogs) and check that encoding what was decoded reads back the same.
#include <cstdint>
#include <string>

#include "tv/Menu.h"
#include "tv/Resource.h"
#include "tv/ResourceData.h"
#include "tv/Window.h"
#include "tv/FileDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = tv::DecodeResources(std::string(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  const std::string encoded = tv::EncodeResources(*decoded);
  auto again = tv::DecodeResources(encoded);
  if (!again || tv::EncodeResources(*again) != encoded) __builtin_trap();
  const tv::TResourceFile file(std::move(*decoded));
  for (const auto& [name, object] : file.Data().Objects) {
    file.GetStrings(name);
    file.GetMenu(name);
    file.GetDialog(name);
    file.GetFileDialog(name);
    file.GetChDirDialog(name);
  }
  return 0;
}
