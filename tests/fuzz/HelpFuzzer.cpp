// A help file ("kelpton.hlp"): decode it, lay out every line of every topic with its
// cross-references, and check that encoding what was decoded reads back the same.
#include <cstdint>
#include <string>

#include "tv/HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = tv::DecodeHelp(std::string(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  const std::string encoded = tv::EncodeHelp(*decoded);
  auto again = tv::DecodeHelp(encoded);
  if (!again || tv::EncodeHelp(*again) != encoded) __builtin_trap();
  for (const auto& topic : decoded->Topics) {
    for (const auto& line : topic.Lines) {
      const tv::TShownLine shown = tv::ParseHelpLine(line);
      for (const auto& link : shown.Links) {
        if (link.Column < 0 || link.Length < 0) __builtin_trap();
      }
    }
  }
  const tv::THelpFile file(std::move(*decoded));
  file.GetTopic(0);
  file.GetTopic(size > 0 ? data[0] : 1);
  return 0;
}
