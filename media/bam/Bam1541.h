// The 1541 form of the block availability map, block 18/0, as pure functions over the
// loaded block: free counts and bitmaps of tracks 1 to 35 at 4*t, and the two 40-track
// extensions for tracks 36 to 40 ("SpeedDos" at 0xC0, "Dolphin" at 0xAC).
//
// Callers validate track and sector against the disk's geometry first; these functions only
// refuse tracks that have no entry in the layout.
#pragma once

#include <cstdint>

#include "media/bam/SectorSearch.h"

namespace bam1541 {

using bam::Block;

// Track40Format values: which extension table holds tracks 36 to 40.
constexpr std::uint16_t kNoExtension = 0;
constexpr std::uint16_t kSpeedDos = 16;
constexpr std::uint16_t kDolphin = 32;
constexpr int kSpeedDosTable = 0xC0;
constexpr int kDolphinTable = 0xAC;

// Offset of the 4-byte entry (count, 3 bitmap bytes) of `track`; -1 when it has none.
int EntryOffset(int track, std::uint16_t track40Format);

bool IsFree(const Block& bam, int track, int sector, std::uint16_t track40Format);
// Marks a sector free; false when it already was, or the track has no entry.
bool Free(Block& bam, int track, int sector, std::uint16_t track40Format);
// Marks a sector used; false when it already was, or the track has no entry.
bool Allocate(Block& bam, int track, int sector, std::uint16_t track40Format);

// Finds and takes the next free block in allocation order from (track, sector): downwards
// from below the directory track to track 1, then from 19 up to 35 and into the extension.
// The directory track is used only when the search starts on it.
bool AllocNextFree(Block& bam, int maxTrack, std::uint16_t track40Format, std::int16_t& track,
                   std::int16_t& sector);

// Which extension layout the block carries (0, 16 or 32); `flags` choose when neither table
// holds anything.
std::uint16_t DetectTrack40(const Block& bam, std::uint16_t flags);

// Free counts and bitmaps of an empty disk; the extension entries when `flags` has 0x40.
void Init(Block& bam, std::uint16_t flags);

// Free blocks outside the directory track.
std::int32_t BlocksFree(const Block& bam, int maxTrack, std::uint16_t track40Format);

}  // namespace bam1541
