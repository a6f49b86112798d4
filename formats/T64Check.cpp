// Checking and repairing a T64 archive: end addresses that disagree with the data lengths,
// gaps in the directory, a wrong used-slot count.
#include <cstring>

#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "formats/T64Io.h"

bool CheckT64(const std::string& path) {
  t64::ArchiveImage archive;
  if (const std::uint8_t s = t64::LoadForChange(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  if (!archive.Parse()) return false;
  const std::string before = archive.bytes;

  for (std::size_t i = 0; i < archive.slots.size(); ++i) {
    const t64::T64Slot& slot = archive.slots[i];
    const std::int64_t length = archive.lengths[i];
    if (slot.EntryType() != 1 || length <= 0 || length >= 65535) continue;
    if (static_cast<std::uint16_t>(slot.End() - slot.Start()) != length) {
      t64::Put16(archive.Slot(slot.SlotIndex) + 4,
                 static_cast<std::uint16_t>(slot.Start() + length));
    }
  }

  // Used slots move together at the front, in their order.
  std::size_t used = 0;
  for (std::size_t k = 0; k < archive.directorySize; ++k) {
    if (archive.Slot(k)[0] == 0) continue;
    if (k != used) std::memcpy(archive.Slot(used), archive.Slot(k), t64::kSlotSize);
    ++used;
  }
  for (std::size_t k = used; k < archive.directorySize; ++k) {
    std::memset(archive.Slot(k), 0, t64::kSlotSize);
  }
  // The count found is written whenever it differs from the one stored.
  if (t64::UsedCount(archive.At(0)) != used) {
    t64::Put16(archive.At(0x24), static_cast<std::uint16_t>(used));
  }

  if (archive.bytes == before) return true;
  if (const std::uint8_t s = t64::StoreWhole(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  return true;
}
