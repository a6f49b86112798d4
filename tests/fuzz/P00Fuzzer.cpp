// A P00-family container in a PC folder: list the folder, read the container, copy it onto
// a disk image; and the C64 name inside it turned into PC names, which must stay inside
// their folder (letters, digits and "_" only, eight at most). The container may not change.
#include <cctype>
#include <cstdint>
#include <string>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "formats/P00Header.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "model/FileType.h"
#include "EmptyDisk.h"
#include "FuzzScratch.h"

namespace {

void MustBeSafeBase(const std::string& base) {
  if (base.size() > 8) __builtin_trap();
  for (char c : base) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  scratch.Clear();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string header = input.substr(0, p00::kHeaderSize);
  if (p00::IsContainer(header)) {
    const std::string name = p00::StoredName(header);
    MustBeSafeBase(MakeDosName(name));
    MustBeSafeBase(PlainBaseName(name));
  }
  const char letter = size > 0 ? "PSURDF"[data[size - 1] % 6] : 'P';
  const std::string path = scratch.Put(std::string("FILE.") + letter + "00", data, size);
  const std::string image = scratch.Put("disk.d64", reinterpret_cast<const std::uint8_t*>(fuzz::EmptyImage().data()),
                                        fuzz::EmptyImage().size());
  const MediumRef pc{MediumKind::PcFolder, scratch.Dir(), 0, 0};
  const MediumRef disk{MediumKind::Image, image, 0, 0};
  if (auto dir = ReadPCDirectory(scratch.Dir())) {
    for (auto& entry : dir->Entries) {
      if (entry->Name == "disk.d64" || entry->FileType <= ftype::PcDirectory) continue;
      SetStatus(status::Ok);
      ReadPCFile(scratch.Dir(), *entry);
      SetStatus(status::Ok);
      CopyEntry(pc, *entry, disk, 0);
    }
  }
  scratch.MustBeUnchanged(path, input);
  return 0;
}
