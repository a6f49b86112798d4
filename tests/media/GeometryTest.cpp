#include <gtest/gtest.h>

#include "platform/Status.h"
#include "media/Floppy1541.h"
#include "media/OpenMedium.h"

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

TEST(OpenMedium, NoDriveOnTheBus) {
  // No port at all: detection fails on the bus and its status stays (97 only when the bus
  // merely found nobody at the unit).
  SetStatus(0);
  EXPECT_EQ(OpenMedium(DriveMedium(8, 1), 1), nullptr);
  EXPECT_NE(GetStatus(), 0);
  SetStatus(0);
}

}  // namespace
