#include <gtest/gtest.h>

#include "bus/Bus.h"
#include "support/SimBus.h"

TEST(Smoke, PowerOnStatus) {
  SimBus bus;
  ASSERT_EQ(bus.Init(false), 0x37A);
  std::string text;
  BusReadStatus(8, text);
  EXPECT_EQ(GetStatus(), 0x40);
  EXPECT_EQ(text, "73,CBM DOS V2.6 1541,00,00");
  BusReadStatus(8, text);
  EXPECT_EQ(text, "00, OK,00,00");
  printf("virtual %f\n", bus.machine->MachineSeconds());
}
