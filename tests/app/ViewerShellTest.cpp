// F3 in an image panel opens the viewer window on the file under the cursor: the BASIC
// listing in C64 glyphs, the window's menu commands switching view and mapping, saving the
// view into the PC folder (with the question before a file is replaced), and Esc leaving the
// panel as it was.
#include <filesystem>

#include "ShellFixture.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "tv/C64Glyphs.h"
#include "tv/Keys.h"
#include "viewers/BasicLines.h"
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
