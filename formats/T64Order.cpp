// Writing a T64 directory in a new order.
#include <algorithm>
#include <cstring>

#include "formats/T64Archive.h"
#include "formats/T64Io.h"
#include "model/DirOrder.h"
#include "platform/Status.h"

bool WriteT64Order(const TDirCollection& entries, const std::string& path) {
  t64::ArchiveImage archive;
  if (const std::uint8_t s = t64::LoadForChange(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  if (!archive.Parse() || entries.Count() > archive.directorySize) {
    SetStatus(status::WriteError);
    return false;
  }
  std::string directory(t64::kSlotSize * archive.directorySize, '\0');
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    const TDirEntry& e = entries.At(i);
    auto* record = reinterpret_cast<std::uint8_t*>(directory.data() + i * t64::kSlotSize);
    if (e.DirIndex == kNoSlot) {
      // A separator holds no data: its offset is the end of the archive, so it has no
      // length, and it loads nowhere.
      record[0] = 1;
      record[1] = 0x80;
      t64::Put32(record + 8, static_cast<std::uint32_t>(archive.bytes.size()));
      const std::string name = t64::PadBlanks(e.Name, t64::kNameSize);
      std::memcpy(record + t64::kNameAt, name.data(), t64::kNameSize);
      continue;
    }
    auto slot = std::find_if(archive.slots.begin(), archive.slots.end(),
                             [&](const t64::T64Slot& s) { return s.SlotIndex == e.DirIndex; });
    if (slot == archive.slots.end()) {
      SetStatus(status::CannotOpenMedium);
      return false;
    }
    std::memcpy(record, slot->Raw.data(), t64::kSlotSize);
  }
  std::memcpy(archive.At(t64::kHeaderSize), directory.data(), directory.size());
  // Readers that trust the used count see every entry, separators included.
  t64::Put16(archive.At(0x24), static_cast<std::uint16_t>(entries.Count()));
  if (const std::uint8_t s = t64::StoreWhole(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  return true;
}
