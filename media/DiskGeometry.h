// Each drive model's disk as data: its tracks and their sectors, the directory track, where
// its block availability map (BAM) lies, and the functions of media/bam that read and change
// that map. TFloppy1541 follows the table of its model; the 1571 and 1581 classes only choose
// theirs.
#pragma once

#include <array>
#include <cstdint>

#include "model/BlockBuf.h"

struct BlockAddress {
  std::uint8_t track;
  std::uint8_t sector;
};

// The BAM functions of one model over the loaded chain of BAM blocks. `maxTrack` and
// `track40Format` are the disk's own (only the 1541 form and a one-sided disk in a 1571 use
// them); callers check track and sector against the geometry first.
struct BamRules {
  bool (*isFree)(const TBlockBuf& bam, int track, int sector, std::uint16_t track40Format);
  // Mark one block free or used; false when it already was, or the track has no entry.
  bool (*free)(TBlockBuf& bam, int track, int sector, std::uint16_t track40Format);
  bool (*allocate)(TBlockBuf& bam, int track, int sector, std::uint16_t track40Format);
  // Finds and takes the next free block in the model's allocation order from (track, sector).
  bool (*allocateNext)(TBlockBuf& bam, int maxTrack, std::uint16_t track40Format,
                       std::int16_t& track, std::int16_t& sector);
  // Free blocks outside the directory track(s).
  std::int32_t (*blocksFree)(const TBlockBuf& bam, int maxTrack, std::uint16_t track40Format);
};

struct DiskGeometry {
  std::uint8_t maxTrack;  // of a standard disk (a 1541 disk may carry 40)
  std::uint8_t dirTrack;  // the first BAM block is sector 0 of this track
  int (*sectors)(int track);  // 0 outside the model's tracks
  // The BAM blocks in the order of the loaded chain.
  std::uint8_t bamBlockCount;
  std::array<BlockAddress, 3> bamBlocks;
  // The 1541's extension tables for tracks 36 to 40 may be in the BAM.
  bool track40Extensions;
  // For a model that also takes one-sided disks (the 1571): true when the first BAM block is
  // that of a one-sided disk, which then keeps only that block and works as a 1541.
  bool (*oneSided)(const TBlockBuf& firstBamBlock);
  BamRules bam;
};

extern const DiskGeometry kGeometry1541;
extern const DiskGeometry kGeometry1571;
extern const DiskGeometry kGeometry1581;
