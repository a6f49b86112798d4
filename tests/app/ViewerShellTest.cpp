// F3 in an image panel opens the viewer window on the file under the cursor: the BASIC
// listing in C64 glyphs, the window's menu commands switching view and mapping, saving the
// view into the PC folder (with the question before a file is replaced), and Esc leaving the
// panel as it was.
#include <filesystem>

#include "ShellFixture.h"
#include "app/view/ViewModeDialog.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "tv/C64Glyphs.h"
#include "tv/Keys.h"
#include "viewers/BasicLines.h"
#include "viewers/Picture.h"
#include "viewers/PictureCells.h"
#include "viewers/window/ViewWindow.h"

namespace {

// 10 PRINT"HI" : REM <shift-A>, loading at $0801.
const std::string kProgram = std::string("\x01\x08\x0f\x08\x0a\x00\x99\x22HI\x22:\x8f\x61\x00\x00\x00", 17);

class ViewerShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
    TBlockList data = DataListFromBytes(kProgram);
    TDirEntry entry{.Blocks = 1, .Name = "HELLO", .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(dir.Path("d64/work.d64")));
  }
  void Command(std::uint16_t command) {
    script.push_back([=](tv::HeadlessBackend& b) {
      b.PushEvent(tv::TEvent::Command(tv::evCommand, command));
    });
  }
  void Text(const std::string& text) {
    script.push_back([=](tv::HeadlessBackend& b) { b.PushText(text); });
  }
  // The image panel with work.d64's listing, the cursor on HELLO, and the viewer opened.
  void OpenViewer() {
    Command(2200);
    Key(tv::kbDown);
    Key(tv::kbTab);
    Key(tv::kbF3);
  }
};

TEST_F(ViewerShellTest, F3OpensTheBasicListingInC64Glyphs) {
  OpenViewer();
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("View: CBM basic V2").X, -1) << screen->Dump();
  const tv::TPoint line = screen->Find("10 PRINT\"HI\":REM");
  ASSERT_NE(line.X, -1) << screen->Dump();
  // The shifted A after REM lists as the spade of the upper-case set.
  EXPECT_EQ(screen->CharAt(line.X + 16, line.Y), U'♠') << screen->Dump();
}

TEST_F(ViewerShellTest, TheMenuSwitchesViewAndMappingAndEscLeavesThePanel) {
  struct Case {
    std::vector<std::uint16_t> commands;
    const char* shown;
  };
  const Case cases[] = {
      {{view::vcmd::Hex}, " 0801:  0F 08 0A 00 99 22 48 49  22 3A 8F 61 00 00 00"},
      {{view::vcmd::Asm}, " 0801: 0f         ???"},
      {{view::vcmd::Hex, view::vcmd::SkipLoadAddress}, " 0000:  01 08 0F 08 0A 00 99 22"},
      {{view::vcmd::Mapping1}, "10 PRINT\"HI\":REMa"},  // PC characters
      {{view::vcmd::Mapping1 + 2}, "10 print\"hi\":remA"},
  };
  for (const Case& c : cases) {
    script.clear();
    OpenViewer();
    for (std::uint16_t command : c.commands) Command(command);
    Start();
    RunToEnd();
    EXPECT_NE(screen->Find(c.shown).X, -1) << c.shown << "\n" << screen->Dump();
    app.reset();
  }
  script.clear();
  OpenViewer();
  Key(tv::kbEsc);
  Start();
  RunToEnd();
  EXPECT_EQ(screen->Find("View:").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("HELLO").X, -1) << screen->Dump();
}

TEST_F(ViewerShellTest, SavingWritesTheViewAndAsksBeforeReplacing) {
  OpenViewer();
  Command(view::vcmd::Save);
  Text("hello.txt");
  Key(tv::kbEnter);
  Command(view::vcmd::Save);
  Text("hello.txt");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("hello.txt exists already").X, -1) << screen->Dump();
  EXPECT_EQ(ReadBytes(dir.Path("pc/hello.txt")), "10 PRINT\"HI\":REMa\n");
}

}  // namespace

namespace {

// A C64 name shows in the C64's glyphs, its reversed character with the colours swapped;
// copying the file keeps the name's bytes.
TEST_F(ViewerShellTest, C64NamesShowInC64GlyphsAndKeepTheirBytes) {
  const std::string name = "A\xC1\x12Z";  // A, shifted A, RVS ON, Z
  TBlockList data = DataListFromBytes("X");
  TDirEntry entry{.Blocks = 1, .Name = name, .FileType = ftype::Prg};
  WriteFile(data.get(), entry, ImageMedium(dir.Path("d64/work.d64")));
  Command(3300);  // the memory panel, then the image panel
  Command(2200);
  Key(tv::kbDown);
  Key(tv::kbTab);
  Key(tv::kbDown);
  Command(150);  // copy to memory
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  const tv::TPoint at = screen->Find("A♠RZ");
  ASSERT_NE(at.X, -1) << screen->Dump();
  EXPECT_EQ(screen->AttrAt(at.X + 2, at.Y), tv::SwapColours(screen->AttrAt(at.X, at.Y)));
  ASSERT_NE(MemoryFiles(), nullptr) << screen->Dump();
  EXPECT_EQ(MemoryFiles()->Entry->Name, name);
}

}  // namespace

namespace {

// A Koala picture (load address $6000, 10,003 bytes) and the cells it shows on an 80 x 25
// terminal.
std::string KoalaFile() {
  std::string file = std::string("\x00\x60", 2);
  for (int i = 0; i < 10001; ++i) file.push_back(static_cast<char>((i * 131) ^ (i >> 4)));
  return file;
}

class PictureShellTest : public ViewerShellTest {
 protected:
  void SetUp() override {
    ViewerShellTest::SetUp();
    TBlockList data = DataListFromBytes(KoalaFile());
    TDirEntry entry{.Blocks = 40, .Name = "PICTURE", .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(dir.Path("d64/work.d64")));
  }
  void OpenPicture() {
    Command(2200);
    Key(tv::kbDown);
    Key(tv::kbTab);
    Key(tv::kbDown);
    Key(tv::kbF3);
    // Reading the file polls for Esc, which would take the keys typed ahead.
    script.push_back([](tv::HeadlessBackend& b) { b.PushPause(); });
  }
};

TEST_F(PictureShellTest, APictureIsShownFullScreenUntilAKey) {
  OpenPicture();
  Command(view::vcmd::Picture);
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("View: Koala Painter").X, -1) << screen->Dump();
  ASSERT_EQ(screen->ColourShows, 1) << screen->Dump();
  EXPECT_EQ(screen->ColourSize, (tv::TPoint{80, 25}));
  const view::TPicture picture = view::PictureOfFile(DataListFromBytes(KoalaFile()).get());
  EXPECT_TRUE(screen->ColourCells == view::PictureCells(picture, {80, 25}, true, 0));
  // 320 x 200 fills 80 x 25 cells exactly: each half cell is the mean of 4 x 4 pixels.
  std::uint32_t r = 0, g = 0, b = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const view::TRgb& c = view::kC64Palette[picture.At(x, y)];
      r += c.R, g += c.G, b += c.B;
    }
  const std::uint32_t mean = ((r + 8) / 16) << 16 | ((g + 8) / 16) << 8 | ((b + 8) / 16);
  EXPECT_EQ(screen->ColourCells[0].Top, mean);
  EXPECT_GE(screen->Repaints, 1);  // the views took the screen back
}

TEST_F(PictureShellTest, SavingAPictureWritesPcxOrPng) {
  OpenPicture();
  Command(view::vcmd::Save);
  Text("pic");
  Key(tv::kbEnter);
  Command(view::vcmd::Save);
  Text("pic.png");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  const std::string pcx = ReadBytes(dir.Path("pc/pic.pcx"));
  ASSERT_GT(pcx.size(), 128u) << screen->Dump();
  EXPECT_EQ(pcx.substr(0, 4), std::string("\x0A\x02\x01\x01", 4));
  EXPECT_EQ(pcx[65], 4);
  EXPECT_EQ(ReadBytes(dir.Path("pc/pic.png")).substr(1, 3), "PNG");
}

// Export as text: the view mode dialog proposes the BASIC listing, the file is written under
// the export's name, the next export of it numbers the name, and Cancel writes nothing.
TEST_F(ViewerShellTest, ExportWritesTheListingUnderNumberedNames) {
  TBlockList data = DataListFromBytes(kProgram);
  TDirEntry entry{.Blocks = 1, .Name = "MY GAME", .FileType = ftype::Prg};
  WriteFile(data.get(), entry, ImageMedium(dir.Path("d64/work.d64")));
  Command(2200);
  Key(tv::kbDown);
  Key(tv::kbTab);
  Key(tv::kbDown);  // MY GAME
  const auto pause = [](tv::HeadlessBackend& b) { b.PushPause(); };
  for (int i = 0; i < 2; ++i) {
    Command(160);
    script.push_back(pause);
    Key(tv::kbEnter);
  }
  Command(160);
  script.push_back(pause);
  Key(tv::kbEsc);
  Start();
  RunToEnd();
  EXPECT_EQ(ReadBytes(dir.Path("pc/MY_GAME.BAS")), "10 PRINT\"HI\":REMa\n");
  EXPECT_EQ(ReadBytes(dir.Path("pc/MY_GAME0.BAS")), "10 PRINT\"HI\":REMa\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("pc/MY_GAME1.BAS")));
}

TEST_F(PictureShellTest, ExportOfAPictureWritesPcxUnderTheEditedName) {
  OpenPicture();
  Key(tv::kbEsc);
  Command(160);
  script.push_back([](tv::HeadlessBackend& b) {
    b.PushPause();
    b.PushKey(tv::kbTab);  // to the mapping buttons
    b.PushKey(tv::kbTab);  // to the name
    b.PushKey(tv::kbEnd);
    for (int i = 0; i < 7; ++i) b.PushKey(tv::kbBack);
    b.PushText("art");
    b.PushKey(tv::kbEnter);
  });
  Start();
  RunToEnd();
  const std::string pcx = ReadBytes(dir.Path("pc/ART.PCX"));
  ASSERT_GT(pcx.size(), 128u) << screen->Dump();
  EXPECT_EQ(pcx.substr(0, 4), std::string("\x0A\x02\x01\x01", 4));
}

}  // namespace

namespace {

TEST_F(ViewerShellTest, ViewModeDialogShowsTheProposalAndReturnsTheChoice) {
  Start();
  TViewModeDialog text("README", "text", 12, 6);
  EXPECT_EQ(text.Views->Value, 2u);     // "Text"
  EXPECT_EQ(text.Mappings->Value, 3u);  // "SCR 1"
  EXPECT_EQ(text.NameLine->Data(), "README");
  text.NameLine->SetData("notes");
  text.Views->SetValue(4);
  text.Mappings->SetValue(4);
  EXPECT_EQ(text.BaseName(), "NOTES");
  EXPECT_EQ(text.ChosenView(), 14);
  EXPECT_EQ(text.ChosenMapping(), 7);
  TViewModeDialog other("X", "", 9, 4);
  EXPECT_EQ(other.Views->Value, 0u);
  EXPECT_EQ(other.Mappings->Value, 0u);
  // Nothing typed into the name can lead out of the PC folder.
  other.NameLine->SetData("../a/b");
  EXPECT_EQ(other.BaseName(), "AB");
  other.NameLine->SetData("");
  EXPECT_EQ(other.BaseName(), "C64FILE");
}

}  // namespace
