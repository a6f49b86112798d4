// The sector walk shared by every BAM form: starting at a sector, step with the interleave
// until a free sector turns up, visiting each sector of the track at most once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace bam {

using Block = std::array<std::uint8_t, 256>;

// On 18-sector tracks a plain interleave of 10 would only reach every other sector; the
// walk follows this successor table instead.
constexpr std::array<std::uint8_t, 18> kSuccessor18 = {10, 11, 12, 13, 14, 15, 16, 17, 9,
                                                        0,  1,  2,  3,  4,  5,  6,  7,  8};

// Returns the first free sector met, or -1 when a whole pass over the track finds none (a
// BAM whose count claims free sectors that its bitmap does not have).
int FindFreeSector(const std::function<bool(int)>& isFree, int sectors, int start, int step);

// What a BAM form tells the block search: its track order and, per track, the free count,
// the sector count, the interleave and the bitmap.
struct AllocationRules {
  int lastTrack;
  std::function<int(int track)> nextTrack;
  std::function<int(int track)> freeCount;
  std::function<int(int track)> sectors;
  std::function<int(int track)> step;
  std::function<bool(int track, int sector)> isFree;
  std::function<void(int track, int sector)> allocate;
};

// Finds and takes the next free block from (track, sector) in the form's track order; the
// start sector is tested first, later tracks start at sector 0. Every track is tried at most
// once, and a track whose count claims sectors its bitmap does not have is passed over.
bool AllocateNext(const AllocationRules& rules, std::int16_t& track, std::int16_t& sector);

// Reads and writes bit n of a little-endian bitmap of `bytes` bytes.
inline bool BitmapTest(const std::uint8_t* bitmap, int n) {
  return (bitmap[n / 8] >> (n % 8)) & 1;
}
inline void BitmapSet(std::uint8_t* bitmap, int n, bool value) {
  const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
  bitmap[n / 8] = static_cast<std::uint8_t>(value ? (bitmap[n / 8] | mask)
                                                  : (bitmap[n / 8] & ~mask));
}

}  // namespace bam
