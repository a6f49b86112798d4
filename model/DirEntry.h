// The listing record every panel and operation works with, the collection that keeps a
// listing in its order, and the listing object with free space and header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Built with named fields; whatever is not named stays zero:
//   TDirEntry{.Blocks = 3, .Name = "GAME", .FileType = ftype::Prg}
struct TDirEntry {
  std::int16_t Mark = 0;  // n > 0: marked as the n-th of its listing
  std::int16_t Blocks = 0;
  std::string Name;       // PETSCII bytes without the 0xA0 fill, or a PC name
  std::uint16_t FileType = 0;
  std::uint8_t Flags = 0;
  std::uint8_t Track = 0;
  std::uint8_t Sector = 0;
  std::array<std::uint8_t, 9> Extra{};  // the nine bytes after the name (GEOS, REL)
  std::uint8_t DirTrack = 0;
  std::uint8_t DirSector = 0;
  std::uint16_t DirIndex = 0;

  // A copy with every field but Mark, which a copy never carries.
  std::unique_ptr<TDirEntry> Copy() const;
};

// The nine extra entry bytes starting at `bytes`.
std::array<std::uint8_t, 9> ExtraBytes(const std::uint8_t* bytes);

// Builds an entry from a 32-byte Commodore directory slot; nullptr for a free slot.
std::unique_ptr<TDirEntry> EntryFromDirSlot(const std::uint8_t* slot, std::uint8_t dirTrack,
                                            std::uint8_t dirSector, std::uint16_t index);

// Sort modes of a listing collection.
namespace sortmode {
constexpr std::uint16_t DrivesDirsByName = 1;  // PC directories and the memory list
constexpr std::uint16_t MediumOrder = 5;       // disks, images, archives: insertion order
}  // namespace sortmode

class TDirCollection {
 public:
  explicit TDirCollection(std::uint16_t sortMode) : SortMode(sortMode) {}

  const std::uint16_t SortMode;

  // Places the entry by the sort mode; equal keys go after those already present.
  void Insert(std::unique_ptr<TDirEntry> entry);
  std::unique_ptr<TDirEntry> Remove(std::size_t index);
  // Puts an entry at a position regardless of the sort mode (index up to Count()).
  void InsertAt(std::size_t index, std::unique_ptr<TDirEntry> entry);
  void Swap(std::size_t a, std::size_t b) { std::swap(items_.at(a), items_.at(b)); }
  void Clear() { items_.clear(); }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TDirEntry& At(std::size_t index) { return *items_.at(index); }
  const TDirEntry& At(std::size_t index) const { return *items_.at(index); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  // True when `a` belongs before `b`.
  bool Before(const TDirEntry& a, const TDirEntry& b) const;

  std::vector<std::unique_ptr<TDirEntry>> items_;
};

struct TDirectory {
  explicit TDirectory(std::uint16_t sortMode = sortmode::MediumOrder) : Entries(sortMode) {}
  virtual ~TDirectory() = default;

  TDirCollection Entries;
  std::int32_t BlocksFree = 0;
  std::string Header;  // disk or archive name, at most 30 characters
  std::string DiskId;  // the disk's ID and DOS type as shown after the name ("00 2A"); may be empty
};

// Compares names as unsigned byte strings.
int CompareNames(const std::string& a, const std::string& b);
