// The drive's status box: its size and place for a text, the reply read from a drive on the
// simulated bus, and error 97 when the port has nothing behind it.
#include <gtest/gtest.h>

#include "ResourceAppFixture.h"

#include "platform/Status.h"
#include "platform/Machine.h"
#include "support/SimBus.h"
#include "ui/DriveStatusBox.h"

namespace {

struct DriveStatusBoxTest : ResourceAppFixture {
  DriveStatusBoxTest() : ResourceAppFixture("kelpton.res") {}
};

TEST(DriveStatusRect, WidthFollowsTheTextWithAMinimum) {
  struct Case {
    std::string text;
    int screenHeight;
    tv::TRect expected;
  };
  const std::vector<Case> cases = {
      {"00, OK,00,00", 25, {27, 7, 51, 14}},                        // 12 + 6 < 24
      {"73,CBM DOS V2.6 1541,00,00", 25, {23, 7, 55, 14}},          // 26 + 6 = 32
      {"73,CBM DOS V2.6 1541,00,00", 50, {23, 19, 55, 26}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::DriveStatusRect(c.text, c.screenHeight), c.expected) << c.text;
}

TEST_F(DriveStatusBoxTest, ShowsTheDrivesReply) {
  ASSERT_NE(resources, nullptr);
  SimBus bus;
  ASSERT_NE(bus.Init(false), 0);
  SetStatus(0);
  ui::ShowDriveStatus(8, "");
  EXPECT_EQ(GetStatus(), 0);
  const tv::TPoint reply = screen->Find("73,CBM DOS V2.6 1541,00,00");
  ASSERT_NE(reply, tv::TPoint(-1, -1)) << screen->Dump();
  EXPECT_EQ(screen->Find("No drive answers"), tv::TPoint(-1, -1));
}

TEST_F(DriveStatusBoxTest, GivenTextIsShownAsItIs) {
  SimBus bus;
  ASSERT_NE(bus.Init(false), 0);
  ui::ShowDriveStatus(8, "26,WRITE PROTECT ON,00,00");
  EXPECT_NE(screen->Find("26,WRITE PROTECT ON,00,00"), tv::TPoint(-1, -1)) << screen->Dump();
}

TEST_F(DriveStatusBoxTest, PortWithNothingBehindItIsError97) {
  platform::InstallMachine(platform::MakeAbsentMachine());
  ui::ShowDriveStatus(8, "");
  EXPECT_NE(screen->Find("No drive answers at this unit number."), tv::TPoint(-1, -1))
      << screen->Dump();
  platform::InstallMachine(nullptr);
}

}  // namespace
