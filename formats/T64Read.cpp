// Listing a T64 archive and reading one of its files.
#include <algorithm>
#include <limits>

#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "formats/T64Layout.h"
#include "media/OperationUI.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

constexpr int kReadingKey = 1122;  // "Reading"

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the archive is long enough to hold its whole directory; a damaged header may
// claim 65,535 slots (2 MB) for a file of a few hundred bytes, which is not worth allocating.
bool DirectoryFits(const platform::HostFile& file, const std::uint8_t* header) {
  std::int64_t size = 0;
  return file.Size(size) == platform::dos::Ok &&
         size >= static_cast<std::int64_t>(t64::kHeaderSize +
                                           t64::kSlotSize * t64::DirectorySize(header));
}

// Header and used slots of an open archive; false when either cannot be read whole.
bool ReadDirectoryPart(platform::HostFile& file, std::uint8_t* header,
                       std::vector<t64::T64Slot>& slots) {
  if (file.Read(header, t64::kHeaderSize) != platform::dos::Ok) return false;
  if (!DirectoryFits(file, header)) return false;
  std::string directory(t64::kSlotSize * t64::DirectorySize(header), '\0');
  if (file.Read(directory.data(), directory.size()) != platform::dos::Ok) return false;
  slots = t64::SlotList(reinterpret_cast<const std::uint8_t*>(directory.data()),
                        t64::DirectorySize(header));
  return true;
}

}  // namespace

std::unique_ptr<TDirectory> ReadT64Directory(const std::string& path) {
  platform::HostFile file;
  if (file.Open(path, platform::OpenMode::ReadOnly) != platform::dos::Ok) return nullptr;
  std::uint8_t header[t64::kHeaderSize];
  if (file.Read(header, sizeof header) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  auto dir = std::make_unique<TDirectory>(sortmode::MediumOrder);
  for (std::size_t i = 0; i < t64::kTapeNameSize && header[t64::kTapeNameAt + i] != 0; ++i) {
    dir->Header += static_cast<char>(header[t64::kTapeNameAt + i]);
  }
  std::uint64_t freeBytes = 0;
  platform::FreeSpace(FolderOf(path), freeBytes);
  dir->BlocksFree = static_cast<std::int32_t>(
      std::min<std::uint64_t>(freeBytes / 256, std::numeric_limits<std::int32_t>::max()));

  // A directory that cannot be read whole lists nothing.
  if (!DirectoryFits(file, header)) return dir;
  std::string directory(t64::kSlotSize * t64::DirectorySize(header), '\0');
  if (file.Read(directory.data(), directory.size()) != platform::dos::Ok) return dir;
  const auto slots = t64::SlotList(reinterpret_cast<const std::uint8_t*>(directory.data()),
                                   t64::DirectorySize(header));
  std::int64_t size = 0;
  file.Size(size);
  const auto lengths = t64::DataLengths(slots, size);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    dir->Entries.Insert(
        std::make_unique<TDirEntry>(TDirEntry{.Blocks = t64::BlocksOf(lengths[i]),
                                              .Name = slots[i].SlotName,
                                              .FileType = t64::FileTypeOfSlot(slots[i]),
                                              .DirIndex = slots[i].SlotIndex}));
  }
  return dir;
}

TBlockList ReadT64File(TDirEntry& entry, const std::string& path) {
  platform::HostFile file;
  if (file.Open(path, platform::OpenMode::ReadOnly) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  ProgressScope window(true, ProgressKind::FileBlocks, entry.Blocks,
                       ProgressText{entry.Name, kReadingKey, 0}, kReadingKey);
  std::uint8_t header[t64::kHeaderSize];
  std::vector<t64::T64Slot> slots;
  std::int64_t size = 0;
  if (!ReadDirectoryPart(file, header, slots) || file.Size(size) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  const auto lengths = t64::DataLengths(slots, size);
  std::size_t found = slots.size();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].SlotIndex == entry.DirIndex) found = i;
  }
  if (found == slots.size()) {
    SetStatus(status::CannotOpenMedium);
    return nullptr;
  }
  const t64::T64Slot& slot = slots[found];
  std::int64_t remaining = lengths[found];
  if (file.Seek(slot.Offset()) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }

  // The first node starts with the load address, which the archive keeps in the slot.
  auto head = std::make_unique<TBlockBuf>();
  head->Data[0] = slot.Raw[2];
  head->Data[1] = slot.Raw[3];
  std::size_t got = 0;
  const auto first = static_cast<std::size_t>(std::min<std::int64_t>(remaining, 252));
  if (file.ReadSome(head->Data.data() + 2, first, got) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  head->Count = static_cast<std::int16_t>(got + 2);
  remaining -= static_cast<std::int64_t>(got);
  int nodes = 1;
  bool ended = got < first;
  TBlockBuf* last = head.get();
  while (!ended && remaining > 0) {
    auto node = std::make_unique<TBlockBuf>();
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(remaining, 254));
    if (file.ReadSome(node->Data.data(), piece, got) != platform::dos::Ok) {
      SetStatus(status::CannotOpen);
      return nullptr;
    }
    if (got == 0) break;  // the archive ends exactly here
    node->Count = static_cast<std::int16_t>(got);
    remaining -= static_cast<std::int64_t>(got);
    ended = got < piece;
    last->Next = std::move(node);
    last = last->Next.get();
    ++nodes;
    window.Step();
  }
  if (ended) entry.Blocks = static_cast<std::int16_t>(nodes);
  return head;
}
