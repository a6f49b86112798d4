// Disk geometry as data: sectors per track of the 1541 zones (tracks 36 to 40 of a 40-track
// disk continue the last zone), block positions in an image, and block counts.
#pragma once

#include <array>
#include <cstdint>

namespace geometry {

constexpr int kMaxTrack1541 = 40;

constexpr std::array<std::uint8_t, kMaxTrack1541 + 1> kSectors1541 = {
    0,                                                                   // no track 0
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,  // 1-17
    19, 19, 19, 19, 19, 19, 19,                                          // 18-24
    18, 18, 18, 18, 18, 18,                                              // 25-30
    17, 17, 17, 17, 17, 17, 17, 17, 17, 17};                             // 31-40

constexpr int Sectors1541(int track) {
  return track >= 1 && track <= kMaxTrack1541 ? kSectors1541[static_cast<std::size_t>(track)] : 0;
}

// Number of the block (T, S) counted from track 1 sector 0 in track-and-sector order.
constexpr int BlockIndex1541(int track, int sector) {
  int index = sector;
  for (int t = 1; t < track; ++t) index += Sectors1541(t);
  return index;
}

constexpr int Blocks1541(int tracks) { return BlockIndex1541(tracks + 1, 0); }

static_assert(Blocks1541(35) == 683);
static_assert(Blocks1541(40) == 768);
static_assert(BlockIndex1541(18, 0) * 256 == 91392);

// Recognised D64 sizes.
constexpr std::int64_t kD64Size35 = 174848;
constexpr std::int64_t kD64Size35Errors = 175531;
constexpr std::int64_t kD64Size40 = 196608;
constexpr std::int64_t kD64Size40Errors = 197376;

}  // namespace geometry
