#include "model/DirEntry.h"

#include <algorithm>
#include <cstring>

#include "model/FileType.h"

std::unique_ptr<TDirEntry> TDirEntry::Copy() const {
  auto copy = std::make_unique<TDirEntry>(*this);
  copy->Mark = 0;
  return copy;
}

std::array<std::uint8_t, 9> ExtraBytes(const std::uint8_t* bytes) {
  std::array<std::uint8_t, 9> extra{};
  std::memcpy(extra.data(), bytes, extra.size());
  return extra;
}

std::unique_ptr<TDirEntry> EntryFromDirSlot(const std::uint8_t* slot, std::uint8_t dirTrack,
                                            std::uint8_t dirSector, std::uint16_t index) {
  const std::uint8_t typeByte = slot[0x02];
  if (typeByte == 0) return nullptr;
  std::string name;
  for (int i = 0; i < 16 && slot[0x05 + i] != 0xA0; ++i) {
    name += static_cast<char>(slot[0x05 + i]);
  }
  auto blocks = static_cast<std::int16_t>(slot[0x1E] | (slot[0x1F] << 8));
  return std::make_unique<TDirEntry>(TDirEntry{.Blocks = blocks,
                                               .Name = std::move(name),
                                               .FileType = FileTypeFromCbm(typeByte),
                                               .Flags = FlagsFromCbm(typeByte),
                                               .Track = slot[0x03],
                                               .Sector = slot[0x04],
                                               .Extra = ExtraBytes(slot + 0x15),
                                               .DirTrack = dirTrack,
                                               .DirSector = dirSector,
                                               .DirIndex = index});
}

int CompareNames(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool TDirCollection::Before(const TDirEntry& a, const TDirEntry& b) const {
  if (SortMode != sortmode::DrivesDirsByName) return false;
  auto group = [](const TDirEntry& e) {
    if (e.FileType == ftype::PcDrive) return 0;
    if (e.FileType == ftype::PcDirectory) return 1;
    return 2;
  };
  if (group(a) != group(b)) return group(a) < group(b);
  return CompareNames(a.Name, b.Name) < 0;
}

void TDirCollection::Insert(std::unique_ptr<TDirEntry> entry) {
  // Insert after every entry that is not after the new one: stable for equal keys.
  auto pos = std::upper_bound(
      items_.begin(), items_.end(), entry,
      [this](const std::unique_ptr<TDirEntry>& e, const std::unique_ptr<TDirEntry>& item) {
        return Before(*e, *item);
      });
  items_.insert(pos, std::move(entry));
}

std::unique_ptr<TDirEntry> TDirCollection::Remove(std::size_t index) {
  auto entry = std::move(items_.at(index));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return entry;
}

void TDirCollection::InsertAt(std::size_t index, std::unique_ptr<TDirEntry> entry) {
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                std::move(entry));
}
