#include <gtest/gtest.h>

#include "platform/Status.h"
#include "media/Floppy1541.h"
#include "media/OpenMedium.h"
#include "model/BlockList.h"
#include "support/MemFloppy.h"

namespace {

// A block device with no medium: only geometry and BAM rules are exercised.
template <class Base>
class Geometry : public Base {
 public:
  explicit Geometry(std::uint8_t maxTrack = 0) : Base(0) {
    if (maxTrack != 0) this->MaxTrack = maxTrack;
  }
  bool GetBlock(std::int16_t, std::int16_t, TBlockBuf&) override { return false; }
  bool PutBlock(std::int16_t, std::int16_t, TBlockBuf&) override { return false; }
};

TEST(Geometry, SectorsPerTrack) {
  Geometry<TFloppy1541> d35;
  Geometry<TFloppy1541> d40(40);
  Geometry<TFloppy1571> d71;
  Geometry<TFloppy1581> d81;
  struct Case {
    TFloppy1541* device;
    int track;
    int sectors;
  };
  const Case cases[] = {
      {&d35, 0, 0},  {&d35, 1, 21},  {&d35, 17, 21}, {&d35, 18, 19}, {&d35, 24, 19},
      {&d35, 25, 18}, {&d35, 30, 18}, {&d35, 31, 17}, {&d35, 35, 17}, {&d35, 36, 0},
      {&d40, 36, 17}, {&d40, 40, 17}, {&d40, 41, 0},  {&d71, 36, 21}, {&d71, 53, 19},
      {&d71, 70, 17}, {&d71, 71, 0},  {&d81, 1, 40},  {&d81, 80, 40}, {&d81, 81, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.device->SectorsPerTrack(static_cast<std::int16_t>(c.track)), c.sectors)
        << "track " << c.track << " of MaxTrack " << int(c.device->MaxTrack);
  }
}

TEST(Geometry, CheckBlock) {
  Geometry<TFloppy1541> d35;
  Geometry<TFloppy1541> d40(40);
  Geometry<TFloppy1581> d81;
  Geometry<TFloppy1571> d71;
  EXPECT_EQ(d35.CheckBlock(0, 0), 1);
  EXPECT_EQ(d35.CheckBlock(18, 19), 2);
  EXPECT_EQ(d35.CheckBlock(18, 18), 0);
  EXPECT_EQ(d35.CheckBlock(36, 0), 1);
  EXPECT_EQ(d40.CheckBlock(36, 0), 0);
  EXPECT_EQ(d81.CheckBlock(40, 39), 0);
  EXPECT_EQ(d81.CheckBlock(40, 40), 2);
  EXPECT_EQ(d81.CheckBlock(81, 0), 1);
  EXPECT_EQ(d71.CheckBlock(53, 18), 0);
  EXPECT_EQ(d71.CheckBlock(53, 19), 2);
  EXPECT_EQ(d71.CheckBlock(71, 0), 1);
}

TEST(Geometry, NextBlockWalksWholeDisk) {
  Geometry<TFloppy1541> d35;
  std::int16_t t = 17, s = 20;
  EXPECT_TRUE(d35.NextBlock(t, s));
  EXPECT_EQ(t, 18);
  EXPECT_EQ(s, 0);
  t = 35, s = 16;
  EXPECT_FALSE(d35.NextBlock(t, s));

  Geometry<TFloppy1571> d71;
  t = 35, s = 16;
  EXPECT_TRUE(d71.NextBlock(t, s));
  EXPECT_EQ(t, 36);
  EXPECT_EQ(s, 0);
  t = 70, s = 16;
  EXPECT_FALSE(d71.NextBlock(t, s));

  struct Case {
    TFloppy1541* device;
    int blocks;
  };
  Geometry<TFloppy1541> d40(40);
  Geometry<TFloppy1581> d81;
  for (Case c : {Case{&d35, 683}, Case{&d40, 768}, Case{&d71, 1366}, Case{&d81, 3200}}) {
    int count = 1;
    std::int16_t tr = 1, se = 0;
    while (c.device->NextBlock(tr, se)) ++count;
    EXPECT_EQ(count, c.blocks);
  }
}

using Blocks = std::map<std::pair<int, int>, std::array<std::uint8_t, 256>>;

template <class Base>
std::unique_ptr<TFloppy1541> InMemory(std::uint16_t driveType, std::shared_ptr<Blocks>& blocks) {
  auto device = std::make_unique<MemFloppy<Base>>(driveType);
  blocks = device->blocks;
  return device;
}

// Each model keeps its map where its disks do: starting from a BAM with nothing free, one
// block set free is seen, counted, found by the search, and written back into the BAM block
// that holds its track.
TEST(Geometry, BamRulesFollowTheModel) {
  struct Case {
    const char* name;
    std::unique_ptr<TFloppy1541> (*make)(std::uint16_t, std::shared_ptr<Blocks>&);
    std::uint16_t driveType;
    bool doubleSided;  // the 1571's flag in 18/0
    std::int16_t track, sector;
    std::pair<int, int> bamBlock;  // where the block's bit is kept
    std::size_t chain;             // BAM blocks loaded
    std::uint16_t reportedType;
  };
  const Case cases[] = {
      {"1541", InMemory<TFloppy1541>, 1541, false, 30, 3, {18, 0}, 1, 1541},
      {"1571", InMemory<TFloppy1571>, 1571, true, 60, 5, {53, 0}, 2, 1571},
      {"1571 one-sided", InMemory<TFloppy1571>, 1571, false, 30, 3, {18, 0}, 1, 1541},
      {"1581 low", InMemory<TFloppy1581>, 1581, false, 20, 1, {40, 1}, 3, 1581},
      {"1581 high", InMemory<TFloppy1581>, 1581, false, 70, 12, {40, 2}, 3, 1581},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Blocks> blocks;
    std::unique_ptr<TFloppy1541> d = c.make(c.driveType, blocks);
    if (c.doubleSided) (*blocks)[{18, 0}][3] = 0x80;
    ASSERT_TRUE(d->ReadBAM());
    EXPECT_EQ(ChainLength(d->BAM.get()), c.chain);
    EXPECT_EQ(d->DriveType, c.reportedType);
    EXPECT_EQ(d->CountFreeBlocks(), 0);
    EXPECT_FALSE(d->IsBlockFree(c.track, c.sector));

    EXPECT_TRUE(d->FreeBlock(c.track, c.sector));
    EXPECT_FALSE(d->FreeBlock(c.track, c.sector));  // already free
    EXPECT_TRUE(d->IsBlockFree(c.track, c.sector));
    EXPECT_EQ(d->CountFreeBlocks(), 1);
    // The search starts below the directory track, as a file's first block does.
    std::int16_t t = static_cast<std::int16_t>(d->DirTrack - 1), s = 0;
    ASSERT_TRUE(d->AllocNextFree(t, s));
    EXPECT_EQ(t, c.track);
    EXPECT_EQ(s, c.sector);
    EXPECT_FALSE(d->IsBlockFree(c.track, c.sector));
    EXPECT_EQ(d->CountFreeBlocks(), 0);

    EXPECT_TRUE(d->FreeBlock(c.track, c.sector));
    const std::array<std::uint8_t, 256> before = (*blocks)[c.bamBlock];
    ASSERT_TRUE(d->WriteBAM());
    EXPECT_NE((*blocks)[c.bamBlock], before);
    ASSERT_TRUE(d->ReadBAM());
    EXPECT_TRUE(d->IsBlockFree(c.track, c.sector));
    EXPECT_TRUE(d->AllocBlock(c.track, c.sector));
    EXPECT_FALSE(d->AllocBlock(c.track, c.sector));  // already used
  }
}

TEST(OpenMedium, NoDriveOnTheBus) {
  // No port at all: detection fails on the bus and its status stays (97 only when the bus
  // merely found nobody at the unit).
  SetStatus(0);
  EXPECT_EQ(OpenMedium(DriveMedium(8, 1), 1), nullptr);
  EXPECT_NE(GetStatus(), 0);
  SetStatus(0);
}

}  // namespace
