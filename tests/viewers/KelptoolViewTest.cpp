// kelptool view prints what saving the view as text writes, for every view and mapping, and
// lets the contents choose the view when none is given.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "platform/HostFile.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "viewers/MakeLines.h"
#include "viewers/ViewKinds.h"

namespace {

class KelptoolView : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = BasicProgram({{10, Bytes({0x99, '"', 147, 'H', 'I', 0xC1, '"'})}, {20, Bytes({0x80})}});
    ASSERT_EQ(platform::WriteWholeFile(dir_.Path("prog.prg"), program_), 0);
    image_ = dir_.Path("disk.d64");
    ASSERT_EQ(Tool("new " + Quote(image_) + " TEST,01").exitCode, 0);
    ASSERT_EQ(Tool("write " + Quote(image_) + " " + Quote(dir_.Path("prog.prg")) + " --name PROG")
                  .exitCode,
              0);
  }
  RunResult Tool(const std::string& arguments) {
    return RunCommand(Kelptool() + " " + arguments);
  }
  // What saving the view writes.
  std::string Saved(int kind, int mode, bool skip) {
    auto data = DataListFromBytes(program_);
    auto lines = view::MakeLines(kind, data.get(), FileViewTexts(), mode, skip);
    const std::string path = dir_.Path("saved.txt");
    EXPECT_EQ(lines->SaveAsText(path), 0);
    std::string text;
    EXPECT_EQ(platform::ReadWholeFile(path, text), 0);
    return text;
  }
  TempDir dir_;
  std::string program_;
  std::string image_;
};

TEST_F(KelptoolView, PrintsWhatSavingWrites) {
  struct Case {
    const char* options;
    int kind;
    int mode;
    bool skip;
  };
  const Case cases[] = {
      {"--view hex", view::vkind::Hex, 2, false},
      {"--view hex --mapping 1 --skip-load-address", view::vkind::Hex, 1, true},
      {"--view text --mapping 3", view::vkind::Text, 3, false},
      {"--view basic --mapping 2", view::vkind::Basic, 2, true},
      {"--view asm --skip-load-address", view::vkind::Asm, 2, true},
      {"--view hex --mapping 7", view::vkind::Hex, 7, false},
      // Without a view the program is recognised and listed, in the lower-case set for the
      // shifted letter in its string.
      {"", view::vkind::Basic, 3, true},
  };
  for (const Case& c : cases) {
    const RunResult run = Tool("view " + Quote(image_) + " PROG " + c.options);
    EXPECT_EQ(run.exitCode, 0) << c.options << run.output;
    EXPECT_EQ(run.output, Saved(c.kind, c.mode, c.skip)) << c.options;
  }
  EXPECT_EQ(Tool("view " + Quote(image_) + " PROG").output, "10 print\"<clr>hiA\"\n20 end\n");
}

TEST_F(KelptoolView, WrongCommandLinesAndMissingFiles) {
  EXPECT_EQ(Tool("view " + Quote(image_) + " PROG --view pictures").exitCode, 2);
  // A program is no picture.
  EXPECT_EQ(Tool("view " + Quote(image_) + " PROG --view picture").exitCode, 1);
  EXPECT_EQ(Tool("view " + Quote(image_) + " PROG --mapping 4").exitCode, 2);
  EXPECT_EQ(Tool("view " + Quote(image_)).exitCode, 2);
  EXPECT_EQ(Tool("view " + Quote(image_) + " NOSUCH").exitCode, 1);
}

}  // namespace

namespace {

// kelptool export writes what the export writes: the proposed view under the export's
// numbered names in a folder, pictures as PCX or PNG.
TEST_F(KelptoolView, ExportWritesTheProposedViewUnderNumberedNames) {
  const std::string out = dir_.Path("out");
  ASSERT_EQ(platform::MakeDirectory(out), 0);
  ASSERT_EQ(Tool("rename " + Quote(image_) + " PROG \"MY GAME\"").exitCode, 0);
  for (const char* name : {"MY_GAME.BAS", "MY_GAME0.BAS"}) {
    const RunResult run = Tool("export " + Quote(image_) + " \"MY GAME\" " + Quote(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string text;
    ASSERT_EQ(platform::ReadWholeFile(out + "/" + name, text), 0) << name;
    EXPECT_EQ(text, Saved(view::vkind::Basic, view::cmode::Cbm2, true));
  }
  ASSERT_EQ(Tool("export " + Quote(image_) + " \"MY GAME\" " + Quote(dir_.Path("x.asm")) +
                 " --view asm --mapping 1").exitCode, 0);
  std::string asmText;
  ASSERT_EQ(platform::ReadWholeFile(dir_.Path("x.asm"), asmText), 0);
  EXPECT_EQ(asmText, Saved(view::vkind::Asm, view::cmode::Ibm, true));
  // A program is no picture; --png is for pictures only.
  EXPECT_EQ(Tool("export " + Quote(image_) + " \"MY GAME\" " + Quote(out) + " --view picture").exitCode, 1);
  EXPECT_EQ(Tool("export " + Quote(image_) + " \"MY GAME\" " + Quote(out) + " --png").exitCode, 2);
}

TEST_F(KelptoolView, ExportOfAPictureAsPcxAndPng) {
  std::string koala = std::string("\x00\x60", 2) + std::string(10001, '\x1B');
  ASSERT_EQ(platform::WriteWholeFile(dir_.Path("pic.koa"), koala), 0);
  ASSERT_EQ(Tool("write " + Quote(image_) + " " + Quote(dir_.Path("pic.koa")) + " --name PIC").exitCode, 0);
  ASSERT_EQ(Tool("export " + Quote(image_) + " PIC " + Quote(dir_.Path("pic.pcx"))).exitCode, 0);
  ASSERT_EQ(Tool("export " + Quote(image_) + " PIC " + Quote(dir_.Path("pic.png")) + " --png").exitCode, 0);
  std::string pcx, png;
  ASSERT_EQ(platform::ReadWholeFile(dir_.Path("pic.pcx"), pcx), 0);
  ASSERT_EQ(platform::ReadWholeFile(dir_.Path("pic.png"), png), 0);
  EXPECT_EQ(pcx.substr(0, 4), std::string("\x0A\x02\x01\x01", 4));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The picture printed for a terminal: 25 rows of 80 half blocks.
  const RunResult shown = Tool("view " + Quote(image_) + " PIC --view picture");
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(std::count(shown.output.begin(), shown.output.end(), '\n'), 25);
}

}  // namespace
