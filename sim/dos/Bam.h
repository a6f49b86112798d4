// The DOS's block availability map: which blocks of the disk are free, kept in the drive's
// memory and written back after every change. Knows the three map layouts (1541 in 18/0;
// 1571 with the second side's counts in 18/0 and its bitmaps in 53/0; 1581 in 40/1 and 40/2)
// and the DOS's way of choosing the next block of a file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/dos/DiskImage.h"
#include "sim/dos/DiskLayout.h"

namespace sim::dos {

class Bam {
 public:
  explicit Bam(const DiskLayout& layout) : layout_(layout) {}

  // Reads the map from the disk; returns the job code.
  std::uint8_t Load(DiskImage& disk);
  std::uint8_t Save(DiskImage& disk);
  bool Loaded() const { return !blocks_.empty(); }
  void Forget() { blocks_.clear(); }

  // A map with every block free except the DOS's own (header, map, first directory block).
  void BuildEmpty();
  // Every block free, every other byte of the map blocks kept (validation rebuilds from here).
  void MarkAllFree();

  bool IsFree(int track, int sector) const;
  bool Allocate(int track, int sector);  // false when it was already in use
  void Free(int track, int sector);
  int FreeBlocks() const;                // without the directory track, as the DOS counts

  // The block a new file starts in, the one after (track, sector) in a file, or a free one
  // on the directory track; nothing when the disk is full.
  std::optional<TrackSector> FirstFileBlock() const;
  std::optional<TrackSector> NextFileBlock(TrackSector after) const;
  std::optional<TrackSector> NextDirBlock(TrackSector after) const;
  // The first free block at or after (track, sector), for the B-A answer.
  std::optional<TrackSector> FreeFrom(TrackSector from) const;

  // The blocks that hold the map (and, for the 1581, the header) in the loaded state.
  const std::vector<std::pair<TrackSector, Block>>& Blocks() const { return blocks_; }
  Block* BlockAt(int track, int sector);

 private:
  struct Entry {
    std::uint8_t* count;
    std::uint8_t* bits;
  };
  std::optional<Entry> EntryOf(int track) const;
  std::optional<TrackSector> FreeOnTrack(int track, int startSector) const;
  std::vector<int> TrackOrder() const;  // outward from the directory track

  const DiskLayout& layout_;
  mutable std::vector<std::pair<TrackSector, Block>> blocks_;
};

}  // namespace sim::dos
