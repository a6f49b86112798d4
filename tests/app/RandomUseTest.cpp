// The whole program under a stream of random keys, commands and clicks, with every panel
// open on an image, an archive, a PC folder and memory: it must neither crash nor hang, and
// whatever it did to the disk images (copies, copies stopped with Esc, ...) must leave them
// valid. Fixed seeds keep each run the same.
#include <filesystem>
#include <random>

#include "ShellFixture.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "tv/Keys.h"

namespace {

class RandomUse : public ShellTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
    for (const char* name : {"NOTE", "GAME", "DATA"}) {
      TDirEntry entry{.Blocks = 3, .Name = name, .FileType = ftype::Prg};
      WriteFile(DataListFromBytes(std::string(700, 'x')).get(), entry,
                ImageMedium(dir.Path("d64/work.d64")));
    }
    ASSERT_TRUE(CreateT64(dir.Path("d64/tape.t64")));
    WriteBytes(dir.Path("pc/FILE.PRG"), std::string(3000, 'p'));
    if (const char* shell = std::getenv("SHELL")) shell_ = shell;
    ::setenv("SHELL", "/bin/true", 1);  // the shell command returns at once
  }
  void TearDown() override {
    if (shell_.empty()) ::unsetenv("SHELL"); else ::setenv("SHELL", shell_.c_str(), 1);
    ShellTest::TearDown();
  }
  std::string shell_;
  void Command(std::uint16_t c) {
    script.push_back([=](tv::HeadlessBackend& b) { b.PushEvent(tv::TEvent::Command(tv::evCommand, c)); });
  }
};

TEST_P(RandomUse, LeavesEveryImageValid) {
  std::mt19937 generator(GetParam());
  auto random = [&generator](std::size_t n) { return static_cast<std::size_t>(generator() % n); };
  const std::uint16_t keys[] = {tv::kbUp,   tv::kbDown, tv::kbLeft, tv::kbRight, tv::kbEnter,
                                tv::kbEsc,  tv::kbEsc,  tv::kbTab,  tv::kbSpace, 0x5300,
                                0x3D00,     0x1F00,     0x1600,     tv::kbF6,    tv::kbF10,
                                0x5600,     tv::kbPgDn, tv::kbPgUp, tv::kbHome,  tv::kbEnd,
                                tv::kbAltF3};
  const char letters[] = "aynycp1ofditmrle";  // menu letters and answers, alone or with Alt
  const std::uint16_t commands[] = {2100, 2200, 2300, 2001, 3300, 2101, 2501, 3402, 143, 142,
                                    150,  101,  102,  106,  190,  192,  193,  172,  171, 178};
  Command(2200);  // the image panel, with work.d64 under the cursor
  Key(tv::kbDown);
  Key(tv::kbDown);
  Command(2300);  // the tape panel, with tape.t64
  Key(tv::kbDown);
  Key(tv::kbDown);
  Command(2001);
  Command(3300);
  for (int i = 0; i < 1500; ++i) {
    const std::size_t kind = random(100);
    if (kind < 50) {
      Key(keys[random(std::size(keys))]);
    } else if (kind < 70) {
      const char c = letters[random(sizeof letters - 1)];
      Key(random(2) ? static_cast<std::uint16_t>(c) : static_cast<std::uint16_t>(tv::AltCodeOf(c)));
    } else if (kind < 85) {
      Command(commands[random(std::size(commands))]);
    } else {
      // Anywhere but the status line, whose Alt-X would end the run early.
      const tv::TPoint at{static_cast<int>(random(80)), static_cast<int>(random(24))};
      const std::uint8_t button = random(3) == 0 ? tv::mbRightButton : tv::mbLeftButton;
      const bool twice = random(5) == 0;
      script.push_back([=](tv::HeadlessBackend& b) { b.PushClick(at, button, twice); });
    }
  }
  Start();
  RunToEnd();
  for (const auto& file : std::filesystem::directory_iterator(dir.Path("d64"))) {
    if (file.path().extension() != ".d64") continue;
    std::vector<ValidationReport> reports;
    EXPECT_TRUE(ValidateBlocks(ImageMedium(file.path().string()), true, reports)) << file.path();
    EXPECT_TRUE(reports.empty()) << file.path() << ": " << reports.size() << " findings";
  }
}

// Seeds 43, 67 and 188 copy the PC file into the image and stop the copy with Esc half-way.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Values(1u, 2u, 3u, 43u, 67u, 188u));

}  // namespace
