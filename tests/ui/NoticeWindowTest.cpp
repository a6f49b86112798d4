// The notice the media layer shows while a short closing step runs: its place, its title made
// from the question text and the word for a file, its line, and its removal.
#include <gtest/gtest.h>

#include "ResourceAppFixture.h"

#include "ui/WindowUI.h"

namespace {

struct NoticeWindowTest : ResourceAppFixture {
  NoticeWindowTest() : ResourceAppFixture("kelpton.res") {}
};

TEST_F(NoticeWindowTest, SaysWhatTheStepDoesUntilClosed) {
  ASSERT_NE(resources, nullptr);
  ui::TWindowUI windows;
  windows.NoticeOpen(1114, 1117, 1116, "GAME");
  app->Redraw();
  // Columns 25 to 54 and rows 8 to 12 of the desktop (screen rows 9 to 13).
  EXPECT_EQ(screen->CharAt(25, 9), U'╔') << screen->Dump();
  EXPECT_EQ(screen->CharAt(54, 13), U'╝');
  EXPECT_EQ(screen->Find("Delete file?").Y, 9);
  EXPECT_EQ(screen->Find("Deleting GAME"), (tv::TPoint{27, 11}));
  windows.NoticeClose();
  app->Redraw();
  EXPECT_EQ(screen->Find("Deleting GAME").X, -1);
}

}  // namespace
