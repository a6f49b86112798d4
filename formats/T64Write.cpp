// Creating T64 archives and appending files to them.
#include <algorithm>
#include <cstring>

#include "platform/Status.h"
#include "formats/FileData.h"
#include "formats/T64Archive.h"
#include "formats/T64Io.h"
#include "media/OperationUI.h"
#include "model/Names.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

constexpr int kCreateFailedKey = 1133;  // "Cannot create the archive (error %d)"
constexpr int kWritingTitleKey = 1131;
constexpr int kWritingLineKey = 1132;

// Makes room for `added` more slots after the directory; every data offset moves with it.
void GrowDirectory(t64::ArchiveImage& archive, std::uint16_t added) {
  const std::uint32_t shift = static_cast<std::uint32_t>(t64::kSlotSize) * added;
  for (std::size_t k = 0; k < archive.directorySize; ++k) {
    std::uint8_t* slot = archive.Slot(k);
    t64::Put32(slot + 8, t64::Get32(slot + 8) + shift);
  }
  const std::size_t directoryEnd = t64::SlotPosition(archive.directorySize);
  archive.bytes.insert(directoryEnd, shift, '\0');
  archive.directorySize = static_cast<std::uint16_t>(archive.directorySize + added);
  t64::Put16(archive.At(0x22), archive.directorySize);
}

}  // namespace

bool CreateT64(const std::string& path) {
  // Replacing the file must not get round its write protection.
  platform::HostFile probe;
  int err = platform::FileExists(path) ? probe.Open(path, platform::OpenMode::ReadWrite)
                                       : platform::dos::Ok;
  probe.Close();
  if (err == platform::dos::Ok) {
    const auto header = t64::NewHeader(t64::kNewDirectorySize);
    std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
    bytes.append(t64::kSlotSize * t64::kNewDirectorySize, '\0');
    err = platform::WriteWholeFile(path, bytes);
  }
  if (err == platform::dos::Ok) return true;
  SetStatus(status::WriteError);
  CurrentUI().Ask(kCreateFailedKey, IntToStr(err), 0);
  return false;
}

bool AddToT64(int growth, const TBlockBuf* data, const TDirEntry& entry, const std::string& path) {
  t64::ArchiveImage archive;
  if (const std::uint8_t s = t64::LoadForChange(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  ProgressScope window(true, ProgressKind::FileBlocks, 0,
                       ProgressText{entry.Name, kWritingTitleKey, 0}, kWritingLineKey);
  if (!archive.Parse()) {
    SetStatus(status::WriteError);
    return false;
  }
  if (archive.FindByName(entry.Name) >= 0) {
    SetStatus(status::FileExists);
    return false;
  }
  std::size_t index = 0;
  for (const t64::T64Slot& slot : archive.slots) {
    if (slot.SlotIndex == index) ++index;
  }
  if (index == archive.directorySize) {
    // At least one slot, so the new file never lands on the data after a full directory.
    const int added = (std::max(growth, 1) + 7) / 8 * 8;
    if (archive.directorySize + added > 0xFFFF) {
      SetStatus(status::WriteError);
      return false;
    }
    GrowDirectory(archive, static_cast<std::uint16_t>(added));
  }

  const std::string content = BytesFromDataList(data);
  const auto [entryType, typeByte] = t64::SlotTypeFor(entry.FileType);
  // The load address lives in the slot; snapshots keep theirs too, so no byte is lost.
  const std::uint16_t start = static_cast<std::uint16_t>(
      (content.size() > 0 ? static_cast<std::uint8_t>(content[0]) : 0) |
      (content.size() > 1 ? static_cast<std::uint8_t>(content[1]) << 8 : 0));
  const std::size_t length = content.size() > 2 ? content.size() - 2 : 0;
  std::uint8_t* slot = archive.Slot(index);
  std::memset(slot, 0, t64::kSlotSize);
  slot[0] = entryType;
  slot[1] = typeByte;
  t64::Put16(slot + 2, start);
  t64::Put16(slot + 4, static_cast<std::uint16_t>(start + length));
  t64::Put32(slot + 8, static_cast<std::uint32_t>(archive.bytes.size()));
  const std::string name = t64::PadBlanks(entry.Name, t64::kNameSize);
  std::memcpy(slot + t64::kNameAt, name.data(), t64::kNameSize);
  if (content.size() > 2) archive.bytes.append(content, 2, std::string::npos);

  std::uint8_t* header = archive.At(0);
  t64::Put16(header + 0x24, static_cast<std::uint16_t>(t64::UsedCount(header) + 1));
  if (const std::uint8_t s = t64::StoreWhole(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  return true;
}
