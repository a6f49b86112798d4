// The 1581 BAM as pure functions over its two loaded bitmap blocks: 40/1 for tracks 1 to 40
// and 40/2 for tracks 41 to 80, each track an entry of 6 bytes at 0x10 + 6*k (free count,
// then a 40-bit little-endian bitmap, set = free).
#pragma once

#include <cstdint>

#include "media/bam/SectorSearch.h"

namespace bam1581 {

using bam::Block;

constexpr int kSectors = 40;

int FreeCount(const Block& b1, const Block& b2, int track);
bool IsFree(const Block& b1, const Block& b2, int track, int sector);
bool Free(Block& b1, Block& b2, int track, int sector);
bool Allocate(Block& b1, Block& b2, int track, int sector);
// Order from below 40: down to 1, then 41 up to 80; sectors one after another.
bool AllocNextFree(Block& b1, Block& b2, std::int16_t& track, std::int16_t& sector);
// Free blocks of tracks 1 to 39 and 41 to 80 (the directory track is left out).
std::int32_t BlocksFree(const Block& b1, const Block& b2);
// Entries of an empty disk: every sector free except 40/0 to 40/3.
void Init(Block& b1, Block& b2);

}  // namespace bam1581
