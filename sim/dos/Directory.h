// The directory as the DOS sees it: 32-byte entries in a chain of blocks on the directory
// track, found by name pattern ("*" ends a pattern, "?" stands for one character), created
// in the first free slot (the chain grows by one block when all are in use) and rewritten in
// place. Every walk of the chain is bounded, so a looping chain ends as a DIR ERROR.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sim/dos/Bam.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/DiskLayout.h"

namespace sim::dos {

namespace ftype {
constexpr std::uint8_t Del = 0, Seq = 1, Prg = 2, Usr = 3, Rel = 4;
constexpr std::uint8_t Closed = 0x80, Locked = 0x40;
}  // namespace ftype

struct DirEntry {
  TrackSector block;  // where the entry lives
  int slot = 0;       // 0..7 in that block
  std::uint8_t type = 0;
  TrackSector start;
  std::string name;   // without the 0xA0 padding at its end
  std::uint16_t blocks = 0;
};

class Directory {
 public:
  Directory(DiskImage& disk, Bam& bam, const DiskLayout& layout)
      : disk_(disk), bam_(bam), layout_(layout) {}

  // Calls `visit` for each used entry until it returns false. Returns the job code of a
  // failed read, or 0x47 ("DIR ERROR" in the DOS's terms) for a broken chain, else Ok.
  std::uint8_t Walk(const std::function<bool(const DirEntry&)>& visit);
  std::uint8_t Find(const std::string& pattern, std::optional<DirEntry>& found);

  // A free slot for a new entry; extends the chain when needed. nullopt with `code` set
  // when the directory is full (DISK FULL) or unreadable.
  std::optional<DirEntry> NewSlot(std::uint8_t& code);

  std::uint8_t Store(const DirEntry& entry);

 private:
  DiskImage& disk_;
  Bam& bam_;
  const DiskLayout& layout_;
};

constexpr std::uint8_t kDirBroken = 0x47;  // not a job code: the DOS reports 71
constexpr std::uint8_t kDirFull = 0x48;    // not a job code: the DOS reports 72

}  // namespace sim::dos
