#include "model/DirOrder.h"

#include <algorithm>

#include "model/FileType.h"

namespace {

constexpr const char* kSeparatorName = "----------------";

// Negative when a comes first in ascending order.
int Compare(const TDirEntry& a, const TDirEntry& b, DirSortKey key) {
  switch (key) {
    case DirSortKey::Name: return CompareNames(a.Name, b.Name);
    case DirSortKey::Blocks: return a.Blocks - b.Blocks;
    case DirSortKey::Mark: return a.Mark - b.Mark;
    case DirSortKey::Type: return TypeName(a.FileType, true).compare(TypeName(b.FileType, true));
  }
  return 0;
}

}  // namespace

std::unique_ptr<TDirEntry> MakeSeparator(std::uint8_t dirTrack) {
  return std::make_unique<TDirEntry>(TDirEntry{.Mark = 0,
                                               .Blocks = 0,
                                               .Name = kSeparatorName,
                                               .FileType = ftype::Del,
                                               .Flags = 0,
                                               .Track = dirTrack,
                                               .Sector = 0,
                                               .Extra = {},
                                               .DirTrack = 0,
                                               .DirSector = 0,
                                               .DirIndex = kNoSlot});
}

bool IsSeparatorName(const std::string& name) { return name == kSeparatorName; }

void ExchangeSort(TDirCollection& entries, std::size_t count, DirSortKey key, bool descending) {
  count = std::min(count, entries.Count());
  for (std::size_t i = 0; i + 1 < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const int order = Compare(entries.At(j), entries.At(i), key);
      if (descending ? order > 0 : order < 0) entries.Swap(i, j);
    }
  }
}

void SortDirectory(TDirCollection& entries, DirSortKey key, bool descending) {
  if (key != DirSortKey::Mark) {
    ExchangeSort(entries, entries.Count(), key, descending);
    return;
  }
  std::size_t marked = 0;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    if (entries.At(i).Mark > 0) {
      entries.InsertAt(0, entries.Remove(i));
      ++marked;
    }
  }
  ExchangeSort(entries, marked, key, descending);
}

bool MoveEntry(TDirCollection& entries, std::size_t from, std::size_t to) {
  if (from >= entries.Count() || to >= entries.Count()) return false;
  entries.InsertAt(to, entries.Remove(from));
  return true;
}
