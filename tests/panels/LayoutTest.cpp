// Panel layout, command enabling by open panels, the configurable keys, the drive panel.
#include <gtest/gtest.h>

#include <set>

#include "Fixture.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "tv/Keys.h"
#include "ui/ImagePanels.h"
#include "ui/LeftPanels.h"
#include "ui/PanelCommands.h"
#include "ui/PanelLayout.h"

namespace {

using tv::TRect;

// Each case asks PanelRect for one panel kind, given the set of open kinds, the desktop rows and
// the width. Kinds 1, 4 and 7 share the left column and 2 and 3 the right one. The rows are
// divided evenly and the leftover rows go to the upper panels, so 23 rows for three panels give 8,
// 8 and 7 (0-8, 8-16, 16-23), and for two panels give 12 and 11.
TEST(PanelLayout, ColumnsSplitEvenlyUpperPanelsTakeTheOddRows) {
  struct Case {
    std::set<int> open;
    int rows;
    int kind;
    TRect expected;
    // Defaults to 80, the width the first cases assume. The left column is two fifths of the
    // width: 32 of 80, 48 of 120, 40 of 100.
    int width = 80;
  };
  for (const Case& c : std::vector<Case>{
           {{1}, 23, 1, {0, 0, 32, 23}},
           {{1, 4}, 23, 1, {0, 0, 32, 12}},
           {{1, 4}, 23, 4, {0, 12, 32, 23}},
           {{1, 4, 7}, 23, 1, {0, 0, 32, 8}},
           {{1, 4, 7}, 23, 4, {0, 8, 32, 16}},
           {{1, 4, 7}, 23, 7, {0, 16, 32, 23}},
           {{1, 4, 7}, 22, 4, {0, 8, 32, 15}},  // r = 1: only the drive panel gets a row more
           {{4, 7}, 23, 7, {0, 12, 32, 23}},
           {{2, 3, 1}, 23, 2, {32, 0, 80, 12}},
           {{2, 3}, 23, 3, {32, 12, 80, 23}},
           {{3}, 48, 3, {32, 0, 80, 48}},
           // Wider: the columns keep their 32 : 48 share.
           {{1, 2}, 23, 1, {0, 0, 48, 23}, 120},
           {{2, 3}, 23, 3, {48, 12, 120, 23}, 120},
           {{4}, 23, 4, {0, 0, 40, 23}, 100},
           {{2}, 23, 2, {40, 0, 100, 23}, 100},
       }) {
    // PanelRect learns which panels are open only through this predicate, which looks the kind up
    // in the case's set.
    auto open = [&c](MediumKind k) { return c.open.count(static_cast<int>(k)) != 0; };
    EXPECT_EQ(ui::PanelRect(static_cast<MediumKind>(c.kind), open, c.rows, c.width), c.expected)
        << c.kind << " in " << c.rows << " x " << c.width;
  }
  // LayoutWidth takes the terminal width and the full-width setting. Off, it stays 80; on, it
  // follows the terminal; an 80-column terminal gives 80 either way.
  EXPECT_EQ(ui::LayoutWidth(120, false), 80);
  EXPECT_EQ(ui::LayoutWidth(120, true), 120);
  EXPECT_EQ(ui::LayoutWidth(80, true), 80);
}

struct Panels : PanelFixture {
  Panels() {
    // The drive's disk is an empty image named WORK DISK, and the PC panel's folder path ends in a
    // slash.
    drive = temp.Path("drive.d64");
    WriteBytes(drive, EmptyImageBytes(0, "WORK DISK"));
    std::filesystem::create_directory(temp.Path("pc"));
    Config().PathDos = temp.Path("pc") + "/";
  }
  std::string drive;
};

// Drive, PC and memory panels fill the left column from top to bottom. The 23-row desktop of a
// 25-row screen splits 8, 8, 7, and after a resize to 40 rows the 38-row desktop splits 13, 13,
// 12.
TEST_F(Panels, ThreeLeftPanelsOn25RowsAndResizing) {
  DriveOn(drive);
  Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  auto* pc = Open<ui::TPCPanel>(Config().PathDos);
  Open<ui::TMemoryPanel>();
  app->Redraw();
  // Desktop rows 0-7, 8-15, 16-22 are screen rows 1-8, 9-16, 17-23.
  EXPECT_EQ(screen->CharAt(0, 1), U'┌');  // the drive panel is not the active one
  // The PC panel is the middle one, on desktop rows 8 to 16.
  EXPECT_EQ(pc->GetBounds(), TRect(0, 8, 32, 16));
  EXPECT_TRUE(Shows("WORK DISK"));
  EXPECT_TRUE(Shows("(8)"));
  // The resize is only handled once Pump runs the events, so the bounds are checked after it.
  screen->PushResize({100, 40});
  Pump();
  EXPECT_EQ(pc->GetBounds(), TRect(0, 13, 32, 26));  // 38 rows: 13, 13, 12
}

// The full-width setting on a 120-column terminal: the panels, their lists, scroll bars, info
// lines and the unit label move with the width; off, or on 80 columns, the layout is 80 wide.
TEST_F(Panels, FullWidthSpreadsThePanelsOverAWideTerminal) {
  DriveOn(drive);
  // The terminal is 120 wide but full width is still off, so the panels keep the 80-column split
  // of 32 and 48.
  screen->PushResize({120, 25});
  Pump();
  auto* drivePanel = Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  auto* d64 = Open<ui::TD64Panel>(temp.Root() + "/");
  EXPECT_EQ(drivePanel->GetBounds(), TRect(0, 0, 32, 23));
  EXPECT_EQ(d64->GetBounds(), TRect(32, 0, 80, 23));

  // The setting takes effect on the next Redraw, which recomputes the bounds of the open panels.
  Config().FullWidth = 1;
  app->Redraw();
  EXPECT_EQ(drivePanel->GetBounds(), TRect(0, 0, 48, 23));
  // The list starts one column inside the left frame and ends at 46, leaving column 46 for the
  // scroll bar and 47 for the frame. At 80 wide the same list ends at 30 of 32.
  EXPECT_EQ(drivePanel->List->GetBounds(), TRect(1, 1, 46, 22));
  // The unit label sits seven columns from the panel's right edge: column 41 of 48 here, 25 of 32
  // at 80 wide.
  EXPECT_EQ(screen->Text(41, 1, 3), "(8)") << screen->Dump();
  // Screen row 23 is the panel's bottom frame. The empty image's free count is written into it
  // from the left.
  EXPECT_EQ(screen->Text(0, 23, 19), "└─ 664 blocks free.");
  EXPECT_EQ(screen->Text(42, 23, 6), "(0) ─┘");  // the marked size at the right end
  EXPECT_EQ(screen->Text(46, 2, 1), "▲");  // the list's scroll bar on the right frame's inside
  EXPECT_EQ(d64->GetBounds(), TRect(48, 0, 120, 23));
  EXPECT_EQ(d64->ImageList->GetBounds(), TRect(1, 1, 21, 22));
  // The directory list's left edge moves from 17 to 24 in the wider panel. As in the drive panel,
  // it ends two columns before the panel's right edge.
  EXPECT_EQ(d64->DirList->GetBounds(), TRect(24, 1, 70, 22));
  // Screen column 118 is the D64 panel's left edge, 48, plus the list's right edge, 70.
  EXPECT_EQ(screen->Text(118, 2, 1), "▲");

  // Full width is still on, but LayoutWidth gives 80 for an 80-column terminal, so every bound
  // returns to its 80-column value.
  screen->PushResize({80, 25});
  Pump();
  EXPECT_EQ(drivePanel->GetBounds(), TRect(0, 0, 32, 23));
  EXPECT_EQ(drivePanel->List->GetBounds(), TRect(1, 1, 30, 22));
  EXPECT_EQ(d64->DirList->GetBounds(), TRect(17, 1, 46, 22));
  EXPECT_EQ(screen->Text(25, 1, 3), "(8)");
}

TEST_F(Panels, ALoneDrivePanelFillsTheDesktopWithItsInfoLineAtTheBottom) {
  // One file of 3 blocks on the empty image leaves 661 of its 664 blocks free.
  TDirEntry e{.Blocks = 3, .Name = "GAME", .FileType = ftype::Prg};
  WriteFile(DataListFromBytes(std::string(600, 'g')).get(), e, ImageMedium(drive));
  DriveOn(drive);
  auto* panel = Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  app->Redraw();
  // With no other panel open, the drive panel takes the whole column height. Its frame is
  // double-lined because it is the active panel, unlike the single line of the three-panel test.
  EXPECT_EQ(panel->GetBounds(), TRect(0, 0, 32, 23));
  // Screen row 23 is the desktop's last: 27 characters of info line, the focused size right.
  EXPECT_EQ(screen->Text(0, 23, 32), "╚═ 661 blocks free.       (3) ═╝") << screen->Dump();
}

// With drive and PC panels open, commands 100, 123, 124 and 103 are enabled, and 120 stays off
// without a D64 panel. Destroying the PC panel turns 100, 123 and 103 off. Command 124 stays on
// because the drive panel, which is still open, enables it too.
TEST_F(Panels, ClosingThePcPanelDisablesTheCommandsItShared) {
  DriveOn(drive);
  Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  auto* pc = Open<ui::TPCPanel>(Config().PathDos);
  for (int c : {100, 123, 124, 103}) EXPECT_TRUE(tv::TView::CommandEnabled(static_cast<std::uint16_t>(c))) << c;
  EXPECT_FALSE(tv::TView::CommandEnabled(120));  // no D64 panel
  // Destroying the panel through the desktop also takes it out of the panel set, as the Present
  // check shows.
  tv::TProgram::DeskTop->Destroy(pc);
  EXPECT_FALSE(panels.Present(MediumKind::PcFolder));
  for (int c : {100, 123, 103}) EXPECT_FALSE(tv::TView::CommandEnabled(static_cast<std::uint16_t>(c))) << c;
  EXPECT_TRUE(tv::TView::CommandEnabled(124));
}

TEST_F(Panels, NoDriveLeavesAnEmptyUnregisteredPanelWithStatus97) {
  // The installed opener sets NoDrive and returns null, as when no unit answers at the address.
  InstallDriveOpener([](std::uint8_t, std::uint16_t) -> std::unique_ptr<TFloppy1541> {
    SetStatus(status::NoDrive);  // nobody answers at the unit
    return nullptr;
  });
  // The panel is built directly rather than through Open. This lets the test check that it ends up
  // with no list, stays out of the panel set and leaves command 124 off.
  ui::TDrivePanel panel(panels, 8, 1);
  EXPECT_EQ(GetStatus(), status::NoDrive);
  EXPECT_EQ(panel.List, nullptr);
  EXPECT_FALSE(panels.Present(MediumKind::Drive));
  EXPECT_FALSE(tv::TView::CommandEnabled(124));
  // The status is shared, so it is reset to Ok for the tests that follow.
  SetStatus(status::Ok);
}

TEST_F(Panels, DriveRereadKeepsTheCursorForTheSameDiskAndResetsItForAnother) {
  std::string image = EmptyImageBytes(0, "WORK DISK");
  WriteBytes(drive, image);
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    TDirEntry e{.Blocks = 1, .Name = name, .FileType = ftype::Prg};
    WriteFile(DataListFromBytes("data").get(), e, ImageMedium(drive));
  }
  DriveOn(drive);
  auto* panel = Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  panel->List->FocusItem(2);
  // Broadcast 2600 makes the drive panel reread its disk. With the same disk, the focus stays on
  // item 2.
  ui::Broadcast(2600, nullptr);
  EXPECT_EQ(panel->List->Focused, 2);
  WriteBytes(temp.Path("other.d64"), EmptyImageBytes(0, "OTHER"));
  // Overwriting the image gives the drive a different disk, named OTHER, and a file is added so
  // its listing is not empty. The next reread puts the focus back on item 0 and takes the disk
  // name as the title.
  std::filesystem::copy_file(temp.Path("other.d64"), drive,
                             std::filesystem::copy_options::overwrite_existing);
  TDirEntry e{.Blocks = 1, .Name = "X", .FileType = ftype::Prg};
  WriteFile(DataListFromBytes("data").get(), e, ImageMedium(drive));
  ui::Broadcast(2600, nullptr);
  EXPECT_EQ(panel->List->Focused, 0);
  EXPECT_EQ(panel->Title, "OTHER");
}

// Each case selects one panel, types one key and expects exactly that command to be posted, or
// none when the case gives 0. The same key means different commands on different panels: 0x5300
// gives 124 on the drive, 145 on the D64 panel, 173 on the tape, 104 on the PC panel and 196 on
// memory.
TEST_F(Panels, ConfigurableKeysSendTheirPanelsCommands) {
  DriveOn(drive);
  WriteBytes(temp.Path("pc/a.d64"), EmptyImageBytes());
  Config().PathVirt = temp.Path("pc") + "/";
  auto* d64 = Open<ui::TD64Panel>(Config().PathVirt);
  auto* drv = Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  ASSERT_TRUE(CreateT64(temp.Path("pc/b.t64")));
  Config().PathTape = Config().PathDos = Config().PathVirt;
  auto* t64 = Open<ui::TT64Panel>(Config().PathTape);
  auto* pc = Open<ui::TPCPanel>(Config().PathDos);
  auto* mem = Open<ui::TMemoryPanel>();
  struct Case {
    tv::TView* panel;
    std::uint16_t key;
    std::uint16_t command;
  };
  // Set before any key is typed, so each panel answers 0x3E00 with its view command: 126, 149,
  // 177, 105 and 198.
  Config().GroupKeys[1] = 0x3E00;  // the view key moved to F4
  for (const Case& c : std::vector<Case>{{drv, 0x3E00, 126}, {drv, 0x5600, 2104},
                                         {drv, 0x5300, 124}, {d64, 0x5600, 148},
                                         {d64, 0x5300, 145}, {d64, 0x3E00, 149},
                                         {d64, 0x3D00, 0}, {d64, 0x1F00, 156},
                                         {d64, 0x1600, 157}, {drv, 0x1F00, 131},
                                         {drv, 0x1600, 132}, {t64, 0x5300, 173},
                                         {t64, 0x3E00, 177}, {t64, 0x1F00, 181},
                                         {t64, 0x1600, 182}, {t64, 0x5600, 0},
                                         {pc, 0x5300, 104},  {pc, 0x3E00, 105},
                                         {pc, 0x1F00, 108},  {pc, 0x1600, 109},
                                         {pc, 0x5600, 0},    {mem, 0x5300, 196},
                                         {mem, 0x3E00, 198}, {mem, 0x1F00, 194},
                                         {mem, 0x1600, 195}, {mem, 0x5600, 0}}) {
    // Cleared for each case, so the comparison sees only the commands of this key.
    app->Commands.clear();
    // Select routes the key to this panel rather than to the one opened last.
    c.panel->Select();
    screen->PushKey(c.key);
    Pump();
    EXPECT_EQ(app->Commands, c.command == 0 ? std::vector<std::uint16_t>{}
                                            : std::vector<std::uint16_t>{c.command})
        << c.key;
  }
  d64->Select();
  // Right moves the focus inside the D64 panel from its image list to the listing, where 0x5300
  // sends 144 instead of 145. The tape panel likewise switches from 173 to 174.
  screen->PushKey(tv::kbRight);  // to the listing: the delete key deletes files
  screen->PushKey(0x5300);
  Pump();
  EXPECT_EQ(app->Commands.back(), 144);
  t64->Select();
  screen->PushKey(tv::kbRight);  // the archive's listing: the delete key deletes its files
  screen->PushKey(0x5300);
  Pump();
  EXPECT_EQ(app->Commands.back(), 174);
}

}  // namespace
