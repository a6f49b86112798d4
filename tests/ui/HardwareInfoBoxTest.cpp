// The hardware information box: each kind of line in the program's words, and the box's size
// following the number of lines.
#include <gtest/gtest.h>

#include "ResourceAppFixture.h"

#include "ui/HardwareInfoBox.h"

namespace {

struct HardwareInfoBoxTest : ResourceAppFixture {
  HardwareInfoBoxTest() : ResourceAppFixture("kelpton.res") {}
};

const std::vector<InfoLine> kTwoDrives = {
    {1166, {1, 0x378}, {}}, {}, {1169, {1}, "LPT 1"}, {1170, {}, "X1541"},
    {1173, {76798}, {}},    {}, {1100, {8, 1541}, {}}, {1100, {10, 1581}, {}},
    {},                     {1102, {524288}, {}},
};

TEST_F(HardwareInfoBoxTest, EveryLineInTheProgramsWords) {
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(ui::HardwareInfoBoxText(kTwoDrives),
            "LPT1 at $378 can be used\r\rport LPT 1\rcable X1541\rTimer calibration: 76798\r\r"
            "Unit 8: drive 1541\rUnit 10: drive 1581\r\rFree memory (bytes): 524288");
  EXPECT_EQ(ui::HardwareInfoBoxText({{1168, {2, 0x279}, {}}, {}, {1101, {}, {}}}),
            "LPT2: a printer answers (633)\r\rNo drive found.");
}

TEST_F(HardwareInfoBoxTest, TheBoxGrowsWithItsLinesAndStaysCentred) {
  struct Case {
    int lines, screenHeight;
    tv::TRect expected;
  };
  for (const Case& c : std::vector<Case>{{4, 25, {26, 5, 55, 17}},
                                         {10, 25, {26, 2, 55, 20}},
                                         {10, 50, {26, 15, 55, 33}}}) {
    EXPECT_EQ(ui::HardwareInfoBoxRect(c.lines, c.screenHeight), c.expected) << c.lines;
  }
  ui::ShowHardwareInfoBox(kTwoDrives);
  const tv::TPoint second = screen->Find("Unit 10: drive 1581");
  ASSERT_NE(second, tv::TPoint(-1, -1)) << screen->Dump();
  // The figure may wrap under its label in the narrow box, but stays inside it.
  const tv::TPoint label = screen->Find("Free memory (bytes):");
  const tv::TPoint figure = screen->Find("524288");
  ASSERT_NE(figure, tv::TPoint(-1, -1));
  EXPECT_GT(label.Y, second.Y);
  EXPECT_LT(figure.Y, 2 + 18);  // above the box's bottom frame
}

}  // namespace
