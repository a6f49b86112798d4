/*
 * Checks the 1541 BAM helpers on a 256-byte block that bam1541::Init prepares. Each track has a
 * free count at byte 4*track followed by three bitmap bytes, one bit per sector. The tests check
 * free totals, keeping count and bit in step, and the order in which AllocNextFree picks blocks.
 * AllocNextFree takes a start track and sector in its reference arguments and writes back the
 * block it claimed, so callers add the interleave to the sector between calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "media/bam/Bam1541.h"

namespace {

using bam::Block;

// Init receives the flags unchanged; 0x50 and 0x60 make it fill one of the tables that
// DetectTrack40 tells apart.
Block EmptyBam(std::uint16_t flags = 0) {
  Block b{};
  bam1541::Init(b, flags);
  return b;
}

// Marks every sector of `track` used.
void FillTrack(Block& b, int track, std::uint16_t t40 = 0) {
  // Loops 21 times, the sector count of tracks 1 to 17, so on shorter tracks the last calls name
  // sectors that do not exist.
  for (int s = 0; s < 21; ++s) bam1541::Allocate(b, track, s, t40);
}

TEST(Bam1541, EmptyDiskCounts) {
  // A 35-track disk has 683 blocks; track 18's 19 are left out, so 683 - 19 = 664.
  EXPECT_EQ(bam1541::BlocksFree(EmptyBam(), 35, 0), 664);
  // Five extra tracks of 17 sectors add 85: 664 + 85 = 749, with either table.
  EXPECT_EQ(bam1541::BlocksFree(EmptyBam(0x50), 40, 16), 749);
  EXPECT_EQ(bam1541::BlocksFree(EmptyBam(0x60), 40, 32), 749);
  Block b = EmptyBam();
  EXPECT_EQ(b[4 * 18], 17);  // the directory track keeps 18/0 and 18/1
  EXPECT_FALSE(bam1541::IsFree(b, 18, 0, 0));
  EXPECT_FALSE(bam1541::IsFree(b, 18, 1, 0));
  EXPECT_TRUE(bam1541::IsFree(b, 18, 2, 0));
  EXPECT_FALSE(bam1541::IsFree(b, 17, 21, 0));  // no such sector
  EXPECT_FALSE(bam1541::IsFree(b, 36, 0, 0));   // no extension: not free
}

// Allocate and Free return false when the bit already holds the wanted state, and then leave the
// count unchanged; b[4] is track 1's count.
TEST(Bam1541, FreeAndAllocateKeepCountAndBitTogether) {
  Block b = EmptyBam();
  EXPECT_TRUE(bam1541::Allocate(b, 1, 5, 0));
  EXPECT_FALSE(bam1541::Allocate(b, 1, 5, 0));
  EXPECT_EQ(b[4], 20);
  EXPECT_TRUE(bam1541::Free(b, 1, 5, 0));
  EXPECT_FALSE(bam1541::Free(b, 1, 5, 0));
  EXPECT_EQ(b[4], 21);
  EXPECT_FALSE(bam1541::Free(b, 37, 0, 0));
}

TEST(Bam1541, AllocationOrderAndInterleave) {
  Block b = EmptyBam();
  std::int16_t t = 17, s = 0;
  std::vector<int> sectors;
  for (int i = 0; i < 21; ++i) {
    // The first call from 17/0 returns 17/0 itself because that sector is free.
    ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
    ASSERT_EQ(t, 17);
    sectors.push_back(s);
    s = static_cast<std::int16_t>((s + 11) % 21);  // callers step on by the interleave
  }
  EXPECT_EQ(sectors[0], 0);
  EXPECT_EQ(sectors[1], 11);
  // Since 11 and 21 share no factor, stepping by 11 visits all 21 sectors once.
  EXPECT_EQ(std::set<int>(sectors.begin(), sectors.end()).size(), 21u);
  // Track 17 is full: the search goes down to 16.
  ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
  EXPECT_EQ(t, 16);
  EXPECT_EQ(s, 0);
}

TEST(Bam1541, SearchGoesDownThenFrom19Up) {
  Block b = EmptyBam();
  for (int t = 1; t <= 17; ++t) FillTrack(b, t);
  std::int16_t t = 10, s = 0;
  ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
  EXPECT_EQ(t, 19);
  for (int tr = 19; tr <= 35; ++tr) FillTrack(b, tr);
  t = 17, s = 0;
  EXPECT_FALSE(bam1541::AllocNextFree(b, 35, 0, t, s));  // only track 18 has room
  t = 18, s = 0;
  ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
  EXPECT_EQ(t, 18);
  EXPECT_EQ(s, 3);  // 0 and 1 are taken; the directory interleave is 3
}

TEST(Bam1541, EighteenSectorTrackVisitsEverySector) {
  Block b = EmptyBam();
  for (int t = 1; t <= 17; ++t) FillTrack(b, t);
  for (int t = 19; t <= 24; ++t) FillTrack(b, t);
  std::set<int> seen;
  std::int16_t t = 25, s = 0;
  // Stepping by 10 on an 18-sector track reaches only the nine even sectors, so the odd ones must
  // come from the search moving past a taken sector.
  for (int i = 0; i < 18; ++i) {
    ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
    ASSERT_EQ(t, 25);
    seen.insert(s);
    s = static_cast<std::int16_t>((s + 10) % 18);  // lands on even sectors only
  }
  EXPECT_EQ(seen.size(), 18u);
}

TEST(Bam1541, LyingCountEndsTheSearch) {
  Block b = EmptyBam();
  for (int t = 1; t <= 35; ++t) {
    if (t == 18) continue;
    // Each count byte keeps its full value, so the counts claim room that no bitmap bit backs.
    b[static_cast<std::size_t>(4 * t + 1)] = 0;  // bitmap says full, the count does not
    b[static_cast<std::size_t>(4 * t + 2)] = 0;
    b[static_cast<std::size_t>(4 * t + 3)] = 0;
  }
  std::int16_t t = 17, s = 0;
  EXPECT_FALSE(bam1541::AllocNextFree(b, 35, 0, t, s));
  // Byte 4*30+2 is track 30's second bitmap byte, covering sectors 8 to 15; bit 0 is sector 8.
  b[4 * 30 + 2] = 0x01;  // one real free sector: 30/8
  t = 17, s = 0;
  ASSERT_TRUE(bam1541::AllocNextFree(b, 35, 0, t, s));
  EXPECT_EQ(t, 30);
  EXPECT_EQ(s, 8);
}

TEST(Bam1541, ExtensionTracksAfterTrack35) {
  for (std::uint16_t t40 : {std::uint16_t{16}, std::uint16_t{32}}) {
    // The same t40 goes to Init, FillTrack and AllocNextFree, so all three use the same extension
    // table.
    Block b = EmptyBam(static_cast<std::uint16_t>(0x40 | t40));
    for (int t = 1; t <= 35; ++t) FillTrack(b, t, t40);
    std::int16_t t = 17, s = 0;
    ASSERT_TRUE(bam1541::AllocNextFree(b, 40, t40, t, s)) << t40;
    EXPECT_EQ(t, 36);
    t = 17, s = 0;
    EXPECT_FALSE(bam1541::AllocNextFree(b, 35, t40, t, s));  // a 35-track disk stops at 35
  }
}

TEST(Bam1541, DetectTrack40) {
  struct Case {
    const char* what;
    std::uint16_t initFlags;  // which table an empty disk fills
    int spoilTable;           // a table to give one inconsistent entry, or 0
    std::uint16_t flags;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"SpeedDos table", 0x50, 0, 0, 16},
      {"Dolphin table", 0x60, 0, 0, 32},
      {"both empty, no preference", 0, 0, 0, 0},
      {"both empty, SpeedDos configured", 0, 0, 0x50, 16},
      {"both empty, Dolphin configured", 0, 0, 0x60, 32},
      {"SpeedDos table with a wrong last count", 0x50, 0xC0, 0, 0},
  };
  for (const Case& c : cases) {
    Block b = EmptyBam(c.initFlags);
    // Writes 3 at spoilTable + 16, so that one count no longer agrees with its table.
    if (c.spoilTable != 0) b[static_cast<std::size_t>(c.spoilTable + 16)] = 3;
    EXPECT_EQ(bam1541::DetectTrack40(b, c.flags), c.expected) << c.what;
  }
}

}  // namespace
