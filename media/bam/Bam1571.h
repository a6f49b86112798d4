// The double-sided 1571 BAM as pure functions over its two loaded blocks: 18/0 (the 1541
// form for tracks 1 to 35, plus the free counts of tracks 36 to 70 at 0xDD) and 53/0 (the
// 3-byte bitmaps of tracks 36 to 70, from offset 0).
#pragma once

#include <cstdint>

#include "media/bam/SectorSearch.h"

namespace bam1571 {

using bam::Block;

int SectorsOf(int track);  // 0 outside 1..70
int FreeCount(const Block& b18, int track);
bool IsFree(const Block& b18, const Block& b53, int track, int sector);
bool Free(Block& b18, Block& b53, int track, int sector);
bool Allocate(Block& b18, Block& b53, int track, int sector);
// Order from below 18: down to 1, then 19..35, 36..52, 54..70.
bool AllocNextFree(Block& b18, Block& b53, std::int16_t& track, std::int16_t& sector);
// Free blocks outside tracks 18 and 53.
std::int32_t BlocksFree(const Block& b18);

}  // namespace bam1571
