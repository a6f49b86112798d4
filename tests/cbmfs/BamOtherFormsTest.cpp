#include <gtest/gtest.h>

#include <functional>

#include "media/bam/Bam1571.h"
#include "media/bam/Bam1581.h"

namespace {

using bam::Block;

// An empty double-sided 1571 BAM: both sides free but for the directory and side-two BAM
// tracks, laid out as the drive writes it.
void Empty1571(Block& b18, Block& b53) {
  b18.fill(0);
  b53.fill(0);
  for (int t = 1; t <= 70; ++t) {
    const int sectors = bam1571::SectorsOf(t);
    const bool reserved = t == 18 || t == 53;
    std::uint8_t* bits = t <= 35 ? &b18[static_cast<std::size_t>(4 * t + 1)]
                                 : &b53[static_cast<std::size_t>(3 * (t - 36))];
    for (int s = 0; s < sectors; ++s) {
      if (!reserved) bits[s / 8] = static_cast<std::uint8_t>(bits[s / 8] | (1 << (s % 8)));
    }
    const auto count = static_cast<std::uint8_t>(reserved ? 0 : sectors);
    if (t <= 35) {
      b18[static_cast<std::size_t>(4 * t)] = count;
    } else {
      b18[static_cast<std::size_t>(0xDD + t - 36)] = count;
    }
  }
  b18[3] = 0x80;
}

TEST(Bam1571, SecondSideBitmapsStartAtOffsetZero) {
  Block b18, b53;
  Empty1571(b18, b53);
  EXPECT_EQ(bam1571::BlocksFree(b18), 1328);
  ASSERT_TRUE(bam1571::Allocate(b18, b53, 36, 0));
  EXPECT_EQ(b53[0], 0xFE);
  EXPECT_EQ(b18[0xDD], 20);
  ASSERT_TRUE(bam1571::Allocate(b18, b53, 70, 16));
  EXPECT_EQ(b53[0x68], 0x00);  // track 70, sectors 16..: the last byte of the table
  EXPECT_FALSE(bam1571::Allocate(b18, b53, 70, 16));
  EXPECT_TRUE(bam1571::Free(b18, b53, 70, 16));
  EXPECT_EQ(b53[0x68], 0x01);
}

TEST(Bam1571, OrderCrossesToSideTwoAndSkips53) {
  Block b18, b53;
  Empty1571(b18, b53);
  for (int t = 1; t <= 52; ++t) {
    for (int s = 0; s < bam1571::SectorsOf(t); ++s) bam1571::Allocate(b18, b53, t, s);
  }
  b18[0xDD + 53 - 36] = 5;  // track 53 claims room: it is the BAM track, only used as a start
  std::int16_t t = 17, s = 0;
  ASSERT_TRUE(bam1571::AllocNextFree(b18, b53, t, s));
  EXPECT_EQ(t, 54);
  EXPECT_EQ(s, 0);
  EXPECT_TRUE(bam1571::AllocNextFree(b18, b53, t, s));
  EXPECT_EQ(t, 54);
  EXPECT_EQ(s, 10);  // track 54 has 19 sectors like track 19: interleave 10
}

TEST(Bam1581, EmptyDiskAndOrder) {
  Block b1{}, b2{};
  bam1581::Init(b1, b2);
  EXPECT_EQ(bam1581::BlocksFree(b1, b2), 3160);
  EXPECT_EQ(bam1581::FreeCount(b1, b2, 40), 36);
  EXPECT_FALSE(bam1581::IsFree(b1, b2, 40, 3));
  EXPECT_TRUE(bam1581::IsFree(b1, b2, 40, 4));
  EXPECT_EQ(b1[0x10 + 6 * 39 + 1], 0xF0);

  std::int16_t t = 39, s = 0;
  ASSERT_TRUE(bam1581::AllocNextFree(b1, b2, t, s));
  EXPECT_EQ(t, 39);
  EXPECT_EQ(s, 0);
  ASSERT_TRUE(bam1581::AllocNextFree(b1, b2, t, s));
  EXPECT_EQ(s, 1);  // interleave 1
  for (int tr = 1; tr <= 39; ++tr) {
    for (int sec = 0; sec < 40; ++sec) bam1581::Allocate(b1, b2, tr, sec);
  }
  t = 39, s = 0;
  ASSERT_TRUE(bam1581::AllocNextFree(b1, b2, t, s));
  EXPECT_EQ(t, 41);  // past track 1 the search continues above the directory track
  EXPECT_EQ(b2[0x10], 39);
}

// Counts that say free over bitmaps that say full: the search goes round the disk once and
// gives up, and still finds the one sector that really is free.
TEST(BamOtherForms, LyingCountsEndTheSearch) {
  struct Form {
    const char* name;
    std::function<void(Block&, Block&)> empty;
    std::function<std::uint8_t*(Block&, Block&, int)> bitmap;  // a track's bitmap bytes
    int tracks, bitmapBytes, startTrack;
    std::function<bool(Block&, Block&, std::int16_t&, std::int16_t&)> next;
    int freeTrack, freeSector;
  };
  const Form forms[] = {
      {"1571", Empty1571,
       [](Block& b18, Block& b53, int t) {
         return t <= 35 ? &b18[static_cast<std::size_t>(4 * t + 1)]
                        : &b53[static_cast<std::size_t>(3 * (t - 36))];
       },
       70, 3, 17, bam1571::AllocNextFree, 60, 9},
      {"1581",
       [](Block& b1, Block& b2) {
         b1.fill(0);
         b2.fill(0);
         bam1581::Init(b1, b2);
       },
       [](Block& b1, Block& b2, int t) {
         return &(t <= 40 ? b1 : b2)[static_cast<std::size_t>(0x10 + 6 * ((t - 1) % 40) + 1)];
       },
       80, 5, 39, bam1581::AllocNextFree, 70, 12},
  };
  for (const Form& f : forms) {
    Block a, b;
    f.empty(a, b);
    for (int t = 1; t <= f.tracks; ++t) std::fill_n(f.bitmap(a, b, t), f.bitmapBytes, 0);
    std::int16_t t = static_cast<std::int16_t>(f.startTrack), s = 0;
    EXPECT_FALSE(f.next(a, b, t, s)) << f.name;
    const auto bit = static_cast<std::uint8_t>(1 << (f.freeSector % 8));
    f.bitmap(a, b, f.freeTrack)[f.freeSector / 8] = bit;
    t = static_cast<std::int16_t>(f.startTrack), s = 0;
    ASSERT_TRUE(f.next(a, b, t, s)) << f.name;
    EXPECT_EQ(t, f.freeTrack) << f.name;
    EXPECT_EQ(s, f.freeSector) << f.name;
  }
}

}  // namespace
