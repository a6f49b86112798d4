// The read-error question: its texts from the program's resource file, its place, and the
// answer each button, key and the closed box gives, also when asked through the media layer's
// interface as the disk copy asks it.
#include <gtest/gtest.h>

#include "ResourceAppFixture.h"

#include "cbmfs/DiskCopy.h"
#include "tv/Keys.h"
#include "ui/ReadErrorBox.h"
#include "ui/WindowUI.h"

namespace {
using namespace tv;

struct ReadErrorBoxTest : ResourceAppFixture {
  ReadErrorBoxTest() : ResourceAppFixture("kelpton.res") {}
};

TEST_F(ReadErrorBoxTest, ShowsTheBlockTheStatusAndTheDriveLine) {
  ASSERT_NE(resources, nullptr);
  ui::ShowReadErrorBox({17, 5, 21, "21,READ ERROR,17,05"});
  // 41 x 9 centred in the 80 x 23 desktop: left 19, top 7 (screen row 8).
  EXPECT_EQ(screen->CharAt(19, 8), U'╔');
  EXPECT_EQ(screen->CharAt(59, 16), U'╝');
  EXPECT_NE(screen->Find("Read error"), TPoint(-1, -1));
  const TPoint block = screen->Find("Track 17 Sector 5");
  ASSERT_NE(block, TPoint(-1, -1)) << screen->Dump();
  EXPECT_EQ(block.Y, 10);
  EXPECT_EQ(screen->Find("Drive status: 21").Y, 11);
  EXPECT_EQ(screen->Find("21,READ ERROR,17,05").Y, 12);
  // The buttons stand on one row in the order skip, retry, cancel.
  const TPoint skip = screen->Find("Skip"), retry = screen->Find("Retry"),
               cancel = screen->Find("Cancel");
  EXPECT_EQ(skip.Y, 14);
  EXPECT_EQ(retry.Y, 14);
  EXPECT_EQ(cancel.Y, 14);
  EXPECT_LT(skip.X, retry.X);
  EXPECT_LT(retry.X, cancel.X);
}

TEST_F(ReadErrorBoxTest, EachWayOfAnsweringGivesItsChoice) {
  struct Case {
    const char* name;
    std::function<void(HeadlessBackend&)> script;
    std::uint16_t expected;
  };
  const std::vector<Case> cases = {
      {"Enter takes the default, skip", [](HeadlessBackend& s) { s.PushKey(kbEnter); },
       readerror::Skip},
      {"hot key R retries", [](HeadlessBackend& s) { s.PushText("r"); }, readerror::Retry},
      {"Esc aborts", [](HeadlessBackend& s) { s.PushKey(kbEsc); }, readerror::Abort},
      {"a click on retry", [](HeadlessBackend& s) { s.PushClick({20 + 14 + 4, 14}); },
       readerror::Retry},
      {"nothing typed aborts", [](HeadlessBackend&) {}, readerror::Abort},
  };
  for (const Case& c : cases) {
    c.script(*screen);
    EXPECT_EQ(ui::ShowReadErrorBox({1, 0, 20, "20,READ ERROR,01,00"}), c.expected) << c.name;
  }
}

TEST_F(ReadErrorBoxTest, TheDiskCopysQuestionReachesTheBox) {
  ui::TWindowUI windows;
  OperationUI* previous = InstallUI(&windows);
  screen->PushText("s");
  EXPECT_EQ(ReadErrorBox(18, 1, 23, "23,READ ERROR,18,01"), readerror::Skip);
  EXPECT_EQ(ReadErrorBox(18, 1, 23, "23,READ ERROR,18,01"), readerror::Abort);  // left open
  InstallUI(previous);
  EXPECT_NE(screen->Find("Track 18 Sector 1"), TPoint(-1, -1));
}

}  // namespace
