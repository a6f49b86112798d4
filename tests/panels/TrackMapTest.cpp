// The track map's cell encoding and the progress window fed through the media layer's
// progress interface.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "ui/TrackMap.h"
#include "ui/WindowUI.h"

namespace {

TEST(TrackMap, CellLooks) {
  struct Case {
    std::uint8_t code, ch, pal;
  };
  for (const Case& c : std::vector<Case>{{0x00, ' ', 2}, {0x11, 219, 2}, {0x01, 223, 2},
                                         {0x10, 220, 2}, {0x21, 223, 6}, {0x12, 220, 6},
                                         {0x32, 220, 7}, {0x23, 223, 7}, {0x33, 219, 3},
                                         {0x04, ' ', 1}, {0x40, ' ', 1}}) {
    const ui::CellLook look = ui::TrackCellLook(c.code);
    EXPECT_EQ(look.Char, c.ch) << int(c.code);
    EXPECT_EQ(look.Palette, c.pal) << int(c.code);
  }
}

TEST(TrackMap, InitialCellsFollowTheSectorCounts) {
  for (int row = 0; row <= 9; ++row) EXPECT_EQ(ui::InitialTrackCell(1, row), 0x11) << row;
  EXPECT_EQ(ui::InitialTrackCell(1, 10), 0x01);  // sector 20 alone
  for (int row = 0; row <= 7; ++row) EXPECT_EQ(ui::InitialTrackCell(31, row), 0x11) << row;
  EXPECT_EQ(ui::InitialTrackCell(31, 8), 0x01);  // 17 sectors: sector 16 in the upper half
  EXPECT_EQ(ui::InitialTrackCell(31, 9), 0x00);
  EXPECT_EQ(ui::SetSectorState(0x11, 4, 0), 0x10);
  EXPECT_EQ(ui::SetSectorState(0x11, 5, 3), 0x31);
}

struct ProgressTest : PanelFixture {};

TEST_F(ProgressTest, TrackMapWindowUpdatesItsCellsAndIgnoresTracksBeyondIt) {
  ui::TWindowUI windows;
  windows.ProgressOpen(ProgressKind::TrackMap, 40, ProgressText{"", 0, 0}, 1221);
  ui::TProgressWindow* w = windows.Current();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Tracks, 40);
  windows.ProgressUpdate(1, 0, 0);
  windows.ProgressUpdate(1, 3, 2);
  EXPECT_EQ(static_cast<std::uint8_t>(w->Rows[0]->Cells[0]), 0x10);
  EXPECT_EQ(static_cast<std::uint8_t>(w->Rows[1]->Cells[0]), 0x21);
  std::vector<std::string> before;
  for (auto* row : w->Rows) before.push_back(row->Cells);
  windows.ProgressUpdate(41, 0, 0);
  for (std::size_t i = 0; i < w->Rows.size(); ++i) EXPECT_EQ(w->Rows[i]->Cells, before[i]);
  app->Redraw();
  EXPECT_TRUE(Shows("1234567890123456789012345678901234567890"));
  windows.ProgressClose();
  EXPECT_EQ(windows.Current(), nullptr);
  EXPECT_FALSE(Shows("1234567890123456789012345678901234567890"));
}

TEST_F(ProgressTest, CounterWindowsShowTheirCounters) {
  ui::TWindowUI windows;
  windows.ProgressOpen(ProgressKind::ImageRead, 35, ProgressText{"", 1130, 0}, 1122);
  windows.ProgressUpdate(17, 5, 0);
  app->Redraw();
  EXPECT_TRUE(Shows("Track 17"));
  EXPECT_TRUE(Shows("Sector 5"));
  windows.ProgressClose();
  windows.ProgressOpen(ProgressKind::FileBlocks, 35, ProgressText{"GAME", 1129, 12}, 1122);
  windows.ProgressUpdate(3, 0, 0);
  app->Redraw();
  EXPECT_TRUE(Shows("Block 3"));
  EXPECT_TRUE(Shows("Reading GAME 12 blocks"));
}

}  // namespace
