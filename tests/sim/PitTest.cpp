// The interval timer as the bus driver relies on it.
#include <gtest/gtest.h>

#include "sim/Pit.h"

namespace {

using sim::Pit;

TEST(Pit, ModeOneCountsFromTheGateEdgeAndWrapsThroughFFFF) {
  Pit pit;
  pit.WriteControl(0xA2, 100);  // channel 2, high byte only, mode 1
  pit.WriteCounter(2, 0x02, 100);
  EXPECT_EQ(pit.ReadCounter(2, 150), pit.ReadCounter(2, 100));  // no trigger yet: stands still
  pit.SetGate(2, true, 200);
  pit.SetGate(2, false, 201);
  EXPECT_EQ(pit.ReadCounter(2, 200), 0x02);
  EXPECT_EQ(pit.ReadCounter(2, 200 + 256), 0x01);
  EXPECT_EQ(pit.ReadCounter(2, 200 + 512), 0x00);
  EXPECT_EQ(pit.ReadCounter(2, 200 + 513), 0xFF);  // past the terminal count it wraps
  // A count written while it runs only takes effect at the next trigger.
  pit.WriteCounter(2, 0x50, 800);
  EXPECT_EQ(pit.ReadCounter(2, 200 + 513 + 256), 0xFE);
  pit.SetGate(2, true, 2000);
  EXPECT_EQ(pit.ReadCounter(2, 2000), 0x50);
}

TEST(Pit, LowByteModeAndChannelZeroLowHighReads) {
  Pit pit;
  pit.WriteControl(0x92, 0);  // channel 2, low byte only
  pit.WriteCounter(2, 20, 0);
  pit.SetGate(2, true, 10);
  EXPECT_EQ(pit.ReadCounter(2, 15), 15);
  EXPECT_EQ(pit.ReadCounter(2, 31), 0xFF);
  // Channel 0 runs in mode 3 from power-on: counts down by two, low byte then high byte.
  const std::uint8_t low = pit.ReadCounter(0, 1000);
  const std::uint8_t high = pit.ReadCounter(0, 1000);
  EXPECT_EQ(low | (high << 8), (65536 - 2000) & 0xFFFF);
}

}  // namespace
