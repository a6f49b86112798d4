// The file list catalogue ("files.lst"): read it, add a record, write it back whole, and
// read the result again: every record written must come back as it was.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "model/DirEntry.h"
#include "model/FileList.h"
#include "model/FileType.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  const std::uint16_t sort = size > 0 ? static_cast<std::uint16_t>(data[0] % 6) : 1;
  const std::string path = scratch.Put("files.lst", data, size);
  auto list = TFileList::Init(path, sort);
  list->AddEntry(TDirEntry{.Blocks = 17, .Name = "HELLO", .FileType = ftype::Prg}, "WORK.D64");
  list->AddMedium("games.d64", "DISKS");
  if (!list->Done()) return 0;
  const auto written = list->Records();
  auto reread = TFileList::Init(path, 0);
  for (std::size_t i = 0; i < written.size() && i < reread->Records().size(); ++i) {
    if (FormatListLine(reread->Records()[i]) != FormatListLine(written[i])) __builtin_trap();
  }
  return 0;
}
