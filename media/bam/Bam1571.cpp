#include "media/bam/Bam1571.h"

#include "media/Geometry.h"

namespace bam1571 {

namespace {

constexpr int kCountTable = 0xDD;

// The bitmap bytes of a track: in 18/0 for side one, in 53/0 for side two.
const std::uint8_t* Bitmap(const Block& b18, const Block& b53, int track) {
  if (track <= 35) return &b18[static_cast<std::size_t>(4 * track + 1)];
  return &b53[static_cast<std::size_t>(3 * (track - 36))];
}

std::uint8_t& Count(Block& b18, int track) {
  return track <= 35 ? b18[static_cast<std::size_t>(4 * track)]
                     : b18[static_cast<std::size_t>(kCountTable + track - 36)];
}

bool Valid(int track, int sector) { return sector >= 0 && sector < SectorsOf(track); }

}  // namespace

int SectorsOf(int track) {
  if (track >= 1 && track <= 35) return geometry::Sectors1541(track);
  if (track >= 36 && track <= 70) return geometry::Sectors1541(track - 35);
  return 0;
}

int FreeCount(const Block& b18, int track) {
  if (track >= 1 && track <= 35) return b18[static_cast<std::size_t>(4 * track)];
  if (track >= 36 && track <= 70) return b18[static_cast<std::size_t>(kCountTable + track - 36)];
  return 0;
}

bool IsFree(const Block& b18, const Block& b53, int track, int sector) {
  return Valid(track, sector) && bam::BitmapTest(Bitmap(b18, b53, track), sector);
}

bool Free(Block& b18, Block& b53, int track, int sector) {
  if (!Valid(track, sector) || IsFree(b18, b53, track, sector)) return false;
  bam::BitmapSet(const_cast<std::uint8_t*>(Bitmap(b18, b53, track)), sector, true);
  ++Count(b18, track);
  return true;
}

bool Allocate(Block& b18, Block& b53, int track, int sector) {
  if (!IsFree(b18, b53, track, sector)) return false;
  bam::BitmapSet(const_cast<std::uint8_t*>(Bitmap(b18, b53, track)), sector, false);
  --Count(b18, track);
  return true;
}

bool AllocNextFree(Block& b18, Block& b53, std::int16_t& track, std::int16_t& sector) {
  const bam::AllocationRules rules{
      70,
      [](int t) {
        if (t <= 17) return t - 1 == 0 ? 19 : t - 1;
        const int n = t + 1;
        return n == 18 ? 19 : (n == 53 ? 54 : n);
      },
      [&](int t) { return FreeCount(b18, t); },
      SectorsOf,
      [](int t) { return t == 18 ? 3 : SectorsOf(((t - 1) % 35) + 1) / 2 + 1; },
      [&](int t, int s) { return IsFree(b18, b53, t, s); },
      [&](int t, int s) { Allocate(b18, b53, t, s); },
  };
  return bam::AllocateNext(rules, track, sector);
}

std::int32_t BlocksFree(const Block& b18) {
  std::int32_t free = 0;
  for (int t = 1; t <= 70; ++t) {
    if (t != 18 && t != 53) free += FreeCount(b18, t);
  }
  return free;
}

}  // namespace bam1571
