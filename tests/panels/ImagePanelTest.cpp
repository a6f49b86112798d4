// The D64 and T64 panels: the folder list, labels by image size, loading under the cursor,
// moving between the two lists, focusing a new image, folder changes through the settings.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "formats/T64Archive.h"
#include "tv/Keys.h"
#include "ui/ImagePanels.h"
#include "ui/ShortenPath.h"

namespace {

struct ImagePanelTest : PanelFixture {
  ImagePanelTest() {
    dir = temp.Path("disks") + "/";
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(dir + "SUBDIR");
    WriteBytes(dir + "WORK.D64", EmptyImageBytes(0, "WORK"));
    WriteBytes(dir + "GAMES.D64", EmptyImageBytes(0, "GAMES") + std::string(683, '\1'));
    WriteBytes(dir + "notes.txt", "x");
    Config().PathVirt = dir;
  }
  std::string dir;
};

TEST_F(ImagePanelTest, ListOrderLabelsAndLoadingUnderTheCursor) {
  auto* p = Open<ui::TD64Panel>(dir);
  EXPECT_EQ(p->ImageList->List(),
            (std::vector<std::string>{"D..", "DSUBDIR", "FGAMES.D64", "FWORK.D64"}));
  EXPECT_EQ(p->FocusedKind(), ui::TImagePanel::Focus::Folder);
  EXPECT_EQ(p->Title, "Directory");
  // No image under the cursor: no info line, and the frame runs unbroken beneath it.
  const int bottom = p->Origin.Y + p->Size.Y;  // screen row: the desktop starts at row 1
  EXPECT_EQ(screen->Text(p->Origin.X + 19, bottom, 28).find(' '), std::string::npos)
      << screen->Dump();
  screen->PushKey(tv::kbDown);
  screen->PushKey(tv::kbDown);
  screen->PushKey(tv::kbDown);
  Pump();
  EXPECT_EQ(p->FocusedName(), "WORK.D64");
  EXPECT_EQ(p->Title, "WORK              [35      ]");
  EXPECT_EQ(p->LoadedName, dir + "WORK.D64");
  screen->PushKey(tv::kbUp);
  Pump();
  EXPECT_EQ(p->Title, "GAMES             [35+error]");
  EXPECT_TRUE(Shows(" 664 blocks free. (0 blo.)"));
}

TEST_F(ImagePanelTest, RightAndLeftMoveBetweenTheListsAndMarksSurviveCursorMoves) {
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    TDirEntry e{.Blocks = 1, .Name = name, .FileType = ftype::Prg};
    SetStatus(status::Ok);
    ASSERT_TRUE(
        WriteEntryData({MediumKind::Image, dir + "WORK.D64"}, e, DataListFromBytes("x"), 1));
  }
  auto* p = Open<ui::TD64Panel>(dir);
  p->ImageList->FocusItem(3);
  Pump();
  screen->PushKey(tv::kbRight);
  Pump();
  ASSERT_TRUE(p->DirList->GetState(tv::sfSelected));
  screen->PushKey(tv::kbSpace);  // ONE marked, cursor on TWO
  screen->PushKey(tv::kbDown);
  screen->PushKey(tv::kbSpace);  // THREE marked
  screen->PushKey(tv::kbUp);
  screen->PushKey(tv::kbUp);
  Pump();
  EXPECT_EQ(p->DirList->MarkCount, 2);
  screen->PushKey(tv::kbLeft);
  Pump();
  EXPECT_TRUE(p->ImageList->GetState(tv::sfSelected));
  screen->PushKey(tv::kbRight);
  Pump();
  // Moving between the lists neither reloads the image nor loses its marks.
  EXPECT_EQ(p->DirList->MarkCount, 2);
  std::vector<std::string> marked;
  for (TDirEntry* e = p->DirList->FirstMarked(); e; e = p->DirList->NextMarked())
    marked.push_back(e->Name);
  EXPECT_EQ(marked, (std::vector<std::string>{"ONE", "THREE"}));
}

TEST_F(ImagePanelTest, ANewImageIsFocusedByNameAfterTheBroadcast) {
  auto* p = Open<ui::TD64Panel>(dir);
  WriteBytes(dir + "NEW.D64", EmptyImageBytes(0, "FRESH"));
  const std::string name = "NEW.D64";
  ui::Broadcast(2900, const_cast<std::string*>(&name));
  EXPECT_EQ(p->FocusedName(), "NEW.D64");
  EXPECT_EQ(p->LoadedName, dir + "NEW.D64");
  EXPECT_EQ(p->Title.substr(0, 5), "FRESH");
  EXPECT_EQ(p->LoadedIndex, p->ImageList->Focused);
}

TEST_F(ImagePanelTest, EnterOnAFolderChangesTheConfiguredPath) {
  auto* p = Open<ui::TD64Panel>(dir);
  p->ImageList->FocusItem(1);  // SUBDIR
  screen->PushKey(tv::kbEnter);
  Pump();
  EXPECT_EQ(Config().PathVirt, dir + "SUBDIR/");
  EXPECT_EQ(p->Path, dir + "SUBDIR/");
  EXPECT_EQ(p->ImageList->List(), (std::vector<std::string>{"D.."}));
  screen->PushKey(tv::kbEnter);  // ".." goes back up
  Pump();
  EXPECT_EQ(Config().PathVirt, dir);
}

TEST_F(ImagePanelTest, TapePanelShowsTheArchiveNameAndTheMarkedSum) {
  ASSERT_TRUE(CreateT64(dir + "TAPE.T64"));
  Config().PathTape = dir;
  auto* p = Open<ui::TT64Panel>(dir);
  p->ImageList->FocusItem(2);
  Pump();
  EXPECT_EQ(p->FocusedKind(), ui::TImagePanel::Focus::Container);
  EXPECT_EQ(p->LoadedName, dir + "TAPE.T64");
  EXPECT_TRUE(Shows(" 0 marked blocks"));
}

TEST(ShortenPath, KeepsTheLastFoldersWithinTheTitle) {
  struct Case {
    std::string path, title;
  };
  for (const Case& c : std::vector<Case>{
           {"/home/user/c64/disks/work/", "/.../c64/disks/work"},
           {"/games/", "/games"},
           {"/", "/"},
           {"/a/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/", "/.../bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
           {"/cccccccccccccccccccccccccccc/", "/cccccccccccccccccccccccccccc"},  // nothing to leave out
       }) {
    EXPECT_EQ(ui::ShortenPath(c.path), c.title) << c.path;
  }
}

}  // namespace
