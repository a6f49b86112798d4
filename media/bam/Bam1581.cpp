#include "media/bam/Bam1581.h"

namespace bam1581 {

namespace {

std::uint8_t* Entry(Block& b1, Block& b2, int track) {
  Block& block = track <= 40 ? b1 : b2;
  return &block[static_cast<std::size_t>(0x10 + 6 * ((track - 1) % 40))];
}

const std::uint8_t* Entry(const Block& b1, const Block& b2, int track) {
  const Block& block = track <= 40 ? b1 : b2;
  return &block[static_cast<std::size_t>(0x10 + 6 * ((track - 1) % 40))];
}

bool Valid(int track, int sector) {
  return track >= 1 && track <= 80 && sector >= 0 && sector < kSectors;
}

}  // namespace

int FreeCount(const Block& b1, const Block& b2, int track) {
  if (track < 1 || track > 80) return 0;
  return Entry(b1, b2, track)[0];
}

bool IsFree(const Block& b1, const Block& b2, int track, int sector) {
  return Valid(track, sector) && bam::BitmapTest(Entry(b1, b2, track) + 1, sector);
}

bool Free(Block& b1, Block& b2, int track, int sector) {
  if (!Valid(track, sector) || IsFree(b1, b2, track, sector)) return false;
  std::uint8_t* entry = Entry(b1, b2, track);
  bam::BitmapSet(entry + 1, sector, true);
  ++entry[0];
  return true;
}

bool Allocate(Block& b1, Block& b2, int track, int sector) {
  if (!IsFree(b1, b2, track, sector)) return false;
  std::uint8_t* entry = Entry(b1, b2, track);
  bam::BitmapSet(entry + 1, sector, false);
  --entry[0];
  return true;
}

bool AllocNextFree(Block& b1, Block& b2, std::int16_t& track, std::int16_t& sector) {
  const bam::AllocationRules rules{
      80,
      [](int t) {
        if (t > 40) return t + 1;
        return t - 1 == 0 ? 41 : t - 1;
      },
      [&](int t) { return FreeCount(b1, b2, t); },
      [](int) { return kSectors; },
      [](int) { return 1; },
      [&](int t, int s) { return IsFree(b1, b2, t, s); },
      [&](int t, int s) { Allocate(b1, b2, t, s); },
  };
  return bam::AllocateNext(rules, track, sector);
}

std::int32_t BlocksFree(const Block& b1, const Block& b2) {
  std::int32_t free = 0;
  for (int t = 1; t <= 80; ++t) {
    if (t != 40) free += FreeCount(b1, b2, t);
  }
  return free;
}

void Init(Block& b1, Block& b2) {
  for (int k = 0; k < 40; ++k) {
    for (Block* block : {&b1, &b2}) {
      std::uint8_t* entry = &(*block)[static_cast<std::size_t>(0x10 + 6 * k)];
      entry[0] = 40;
      for (int i = 1; i <= 5; ++i) entry[i] = 0xFF;
    }
  }
  std::uint8_t* dirTrack = Entry(b1, b2, 40);
  dirTrack[0] = 36;
  dirTrack[1] = 0xF0;
}

}  // namespace bam1581
