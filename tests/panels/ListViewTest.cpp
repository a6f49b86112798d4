// The directory list view: marking in marking order by Space, Enter and right click, the
// mark-all rules, the info line, removal while walking the selection, listing lines.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "tv/Keys.h"
#include "ui/DirListViewer.h"
#include "ui/LeftPanels.h"

namespace {

using ui::TDirListViewer;

// Builds a heap entry with only blocks, name and type set. The block count is narrowed to 16 bits.
std::unique_ptr<TDirEntry> Entry(const std::string& name, int blocks, std::uint16_t type) {
  return std::make_unique<TDirEntry>(
      TDirEntry{.Blocks = static_cast<std::int16_t>(blocks), .Name = name, .FileType = type});
}

// Inserts the entries in the given order. Each tuple is a name, a block count and a type.
std::unique_ptr<TDirectory> Listing(std::initializer_list<std::tuple<const char*, int, int>> items) {
  auto dir = std::make_unique<TDirectory>();
  for (const auto& [name, blocks, type] : items)
    dir->Entries.Insert(Entry(name, blocks, static_cast<std::uint16_t>(type)));
  return dir;
}

// Collects names through FirstMarked and NextMarked, so the result is in marking order, not list
// order.
std::vector<std::string> Selection(TDirListViewer& list) {
  std::vector<std::string> names;
  for (TDirEntry* e = list.FirstMarked(); e != nullptr; e = list.NextMarked()) names.push_back(e->Name);
  return names;
}

// Files in memory, shown by the memory panel sorted by name (A to E, 10 to 50 blocks).
struct MemoryPanelTest : PanelFixture {
  // Prepending E down to A leaves A at the head of the memory files. Each file gets ten blocks per
  // letter, so A has 10 and E has 50.
  MemoryPanelTest() {
    for (const char* name : {"E", "D", "C", "B", "A"}) {
      const int blocks = (name[0] - 'A' + 1) * 10;
      auto file = std::make_unique<TMemFile>(*Entry(name, blocks, ftype::Prg), DataListFromBytes("x"));
      file->Next = std::move(MemoryFiles());
      MemoryFiles() = std::move(file);
    }
    ::setenv("KELPTON_HEAP", "263000", 1);  // 1000 blocks free
    panel = Open<ui::TMemoryPanel>();
    list = panel->List;
  }
  ui::TMemoryPanel* panel;
  TDirListViewer* list;
  // Screen row of list item n (the lone panel's list starts in row 2).
  static int Row(int item) { return 2 + item; }
};

// Space and Enter each mark the focused entry and move the cursor on, and the right click marks D
// at its row. The marks are numbered 1, 2, 3 in that order, and the marked size is 10 + 20 + 40 =
// 70.
TEST_F(MemoryPanelTest, SpaceEnterAndRightClickMarkInOrderAndUnmarkingRenumbers) {
  screen->PushKey(tv::kbSpace);                                        // A, cursor to B
  screen->PushKey(tv::kbEnter);                                        // B, cursor to C
  screen->PushMouse(tv::evMouseDown, {5, Row(3)}, tv::mbRightButton);  // D
  screen->PushMouse(tv::evMouseUp, {5, Row(3)}, 0);
  Pump();
  EXPECT_EQ(Selection(*list), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(list->MarkedBlocks, 10 + 20 + 40);
  EXPECT_EQ(screen->Text(2, Row(0), 5), "1   1");  // mark column, then the blocks

  // Ctrl-PgUp returns the cursor to A. Unmarking A numbers the later marks down by one, and the
  // marked size falls by 10 to 60.
  screen->PushKey(tv::kbCtrlPgUp);
  screen->PushKey(tv::kbSpace);  // unmark A: B becomes 1, D becomes 2
  Pump();
  EXPECT_EQ(list->Directory->Entries.At(1).Mark, 1);
  EXPECT_EQ(list->Directory->Entries.At(3).Mark, 2);
  EXPECT_EQ(Selection(*list), (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(list->MarkedBlocks, 60);
  // The line is 27 characters: " 1000 blocks free." is 18, "(60)" is 4, and five spaces fill the
  // gap.
  EXPECT_EQ(ui::ThreePartInfo(1000, 60, 10), " 1000 blocks free.     (60)");
  EXPECT_TRUE(Shows(" 1000 blocks free.     (60)"));
}

// On the last entry, Space marks it but the cursor has nowhere to move, so Focused stays 4 while
// the info line shows the new marked size of 50.
TEST_F(MemoryPanelTest, ToggleOnTheLastEntryKeepsTheCursorAndStillUpdatesTheInfoLine) {
  screen->PushKey(tv::kbCtrlPgDn);
  screen->PushKey(tv::kbSpace);
  Pump();
  EXPECT_EQ(list->Focused, 4);
  EXPECT_EQ(list->Directory->Entries.At(4).Mark, 1);
  EXPECT_TRUE(Shows("(50)"));
}

// With nothing marked, the info line shows the focused entry's size: C, two rows down from A, has
// 30. Marking all gives 150, and unmarking all returns to the focused 30. Both keys are also
// posted as commands 194 and 195.
TEST_F(MemoryPanelTest, NothingMarkedShowsTheFocusedSizeAndTheMarkKeysReachTheShell) {
  screen->PushKey(tv::kbDown);
  screen->PushKey(tv::kbDown);
  Pump();
  EXPECT_TRUE(Shows("(30)"));
  screen->PushKey(0x1F00);  // Alt-S: select all (194)
  Pump();
  EXPECT_EQ(list->MarkCount, 5);
  EXPECT_TRUE(Shows("(150)"));
  screen->PushKey(0x1600);  // Alt-U: unselect all (195)
  Pump();
  EXPECT_EQ(list->MarkCount, 0);
  EXPECT_TRUE(Shows("(30)"));
  EXPECT_EQ(app->Commands, (std::vector<std::uint16_t>{194, 195}));
}

// MarkAll marks only P1, P2 and S, skipping the relative file and the two PC entries, so the total
// is 1 + 3 + 4 = 8 blocks. After UnmarkAll, MarkedBlocks is again the 1 block of the focused P1.
// TogglableType shows that a relative file can still be marked by hand.
TEST(DirListViewer, MarkAllLeavesRelativeFilesAndNonFilesButOneCanBeMarkedByHand) {
  TDirListViewer list({0, 0, 29, 10}, nullptr,
                      Listing({{"P1", 1, ftype::Prg}, {"R", 2, ftype::Rel}, {"DIR", 0, ftype::PcDirectory},
                               {"P2", 3, ftype::Prg}, {"DRV", 0, ftype::PcDrive}, {"S", 4, ftype::Seq}}));
  list.MarkAll();
  EXPECT_EQ(Selection(list), (std::vector<std::string>{"P1", "P2", "S"}));
  EXPECT_EQ(list.MarkedBlocks, 8);
  list.UnmarkAll();
  EXPECT_EQ(list.MarkCount, 0);
  EXPECT_EQ(list.MarkedBlocks, 1);  // the focused entry's size again
  EXPECT_TRUE(ui::TogglableType(ftype::Rel));
  for (int t : {0, 1, 2, 4, 10}) EXPECT_FALSE(ui::TogglableType(static_cast<std::uint16_t>(t))) << t;
}

// Marks are set by hand, C first, then A, then E, with the count and the size 4 + 1 + 16 = 21 set
// to match. Removing each visited entry must not make NextMarked skip or repeat one. The removed
// 21 blocks are added to the free count (100 + 21 = 121), and Range follows the two entries left.
TEST(DirListViewer, RemoveEntryWhileWalkingTheSelectionVisitsEachMarkedEntryOnce) {
  TDirListViewer list({0, 0, 29, 10}, nullptr,
                      Listing({{"A", 1, ftype::Prg}, {"B", 2, ftype::Prg}, {"C", 4, ftype::Prg},
                               {"D", 8, ftype::Prg}, {"E", 16, ftype::Prg}}));
  list.Directory->BlocksFree = 100;
  for (int i : {2, 0, 4}) list.Directory->Entries.At(static_cast<std::size_t>(i)).Mark =
      static_cast<std::int16_t>(i == 2 ? 1 : i == 0 ? 2 : 3);
  list.MarkCount = 3;
  list.MarkedBlocks = 21;
  std::vector<std::string> visited;
  for (TDirEntry* e = list.FirstMarked(); e != nullptr; e = list.NextMarked()) {
    visited.push_back(e->Name);
    list.RemoveEntry(e);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"C", "A", "E"}));
  ASSERT_EQ(list.Directory->Entries.Count(), 2u);
  EXPECT_EQ(list.Directory->Entries.At(0).Name, "B");
  EXPECT_EQ(list.Directory->BlocksFree, 121);
  EXPECT_EQ(list.MarkCount, 0);
  EXPECT_EQ(list.Range, 2);
}

// The block field is four characters wide. 999 fits, while 1000 or more shows the first three
// digits and a plus, so 1000 gives 100+ and 1234 gives 123+. Flags 8 puts a < before the type.
TEST(DirListViewer, ListingLines) {
  struct Case {
    int blocks;
    std::uint8_t flags;
    std::uint16_t type;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {999, 0, ftype::Prg, "999 GAME             PRG"},
           {1000, 0, ftype::Prg, "100+GAME             PRG"},
           {1234, 0, ftype::Seq, "123+GAME             SEQ"},
           {5, 8, ftype::Usr, "5   GAME            <USR"},
       }) {
    TDirEntry e{.Blocks = static_cast<std::int16_t>(c.blocks),
                .Name = "GAME",
                .FileType = c.type,
                .Flags = c.flags};
    EXPECT_EQ(ui::EntryLine(e), c.line) << c.blocks;
  }
  // PC names longer than the column are shown cut; the entry keeps the whole name.
  TDirEntry pc{.Blocks = 1, .Name = "a-very-long-file-name.txt", .FileType = ftype::PcFile};
  // Characters 4 to 19 are the 16-character name column.
  EXPECT_EQ(ui::EntryLine(pc).substr(4, 16), "a-very-long-file");
}

// The line is padded to 27 characters when it fits: 17 for " 664 blocks free.", 3 for "(5)" and 7
// spaces between. Numbers too long for 27 are joined with no space, giving 30 characters here.
TEST(DirListViewer, InfoLineParts) {
  EXPECT_EQ(ui::ThreePartInfo(664, 5, 13), " 664 blocks free.       (5)");
  EXPECT_EQ(ui::ThreePartInfo(664, 5, 13).size(), 27u);
  EXPECT_EQ(ui::ThreePartInfo(123456789, 12345, 10), " 123456789 blocks free.(12345)");
}

}  // namespace
