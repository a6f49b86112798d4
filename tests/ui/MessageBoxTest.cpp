// The message box and error box: geometry, buttons, labels and titles from the resource file,
// Esc, unknown codes and keys typed ahead.
#include <gtest/gtest.h>

#include "ResourceAppFixture.h"

#include "platform/Status.h"
#include "tv/Keys.h"
#include "ui/MessageBox.h"

namespace {
using namespace tv;

struct Fixture : ResourceAppFixture {
  Fixture() : ResourceAppFixture("tvsample.res") {}
};

TEST_F(Fixture, SampleResourceIsThere) { ASSERT_NE(resources, nullptr); }

TEST_F(Fixture, ErrorBoxGeometry) {
  struct Case {
    std::string text;
    bool prefix;
    int height;
    TRect expected;  // desktop coordinates
  };
  for (const Case& c : std::vector<Case>{
           {"File cannot be opened.", false, 25, {25, 7, 53, 14}},  // W = 22 + 6, H = 7
           {"File cannot be opened.", true, 25, {25, 6, 53, 15}},   // H = 9, not wider
           {"File cannot be opened.", false, 50, {25, 19, 53, 26}},
           {std::string(90, 'x'), false, 25, {-9, 7, 87, 14}},  // div truncates toward zero
       }) {
    EXPECT_EQ(ui::ErrorBoxRect(c.text, c.prefix, c.height), c.expected) << c.text;
  }
}

TEST_F(Fixture, ShowErrorDrawsTextTitleAndOneButton) {
  ui::ShowError(105, "");
  // Desktop row 7 is screen row 8; the box spans columns 25 to 52.
  EXPECT_EQ(screen->CharAt(25, 8), U'╔');
  EXPECT_EQ(screen->CharAt(52, 14), U'╝');
  EXPECT_EQ(screen->Text(35, 8, 7), " Error ");
  EXPECT_EQ(screen->Text(28, 10, 22), "File cannot be opened.");
  // OK: 11 wide, centred: (28 - 11) / 2 = 8 from the left edge, on row H - 3.
  EXPECT_EQ(screen->Text(25 + 8, 8 + 4, 11), "    OK    ▄");
}

TEST_F(Fixture, ShowErrorWithPrefixPutsNameAboveAndKeepsStatus) {
  SetStatus(105);
  ui::ShowError(105, "GAME.PRG");
  EXPECT_EQ(GetStatus(), 105);
  SetStatus(0);
  EXPECT_NE(screen->Find("GAME.PRG"), TPoint(-1, -1));
  EXPECT_EQ(screen->Find("GAME.PRG").Y, 7 + 2);
  EXPECT_EQ(screen->Find("File cannot be opened.").Y, 7 + 4);
}

TEST_F(Fixture, UnknownCodeShowsText109AndTheNumber) {
  ui::ShowError(250, "");
  EXPECT_NE(screen->Find("Unknown error #250"), TPoint(-1, -1));
}

TEST_F(Fixture, YesNoCancelButtonsLabelsAndTitle) {
  std::uint16_t r = ui::MessageBox("Really?", {}, ui::mfConfirmation | ui::mfYesNoCancel);
  EXPECT_EQ(r, cmCancel);  // the script ran out
  // 40 x 9 centred in the 80 x 23 desktop: left 20, top 7 (screen row 8).
  EXPECT_EQ(screen->CharAt(20, 8), U'╔');
  EXPECT_EQ(screen->Text(33, 8, 13), " Confirmatio ");
  // Buttons of 11 at 1, 14, 27 on row 6; labels cut to 7 characters.
  int row = 8 + 6;
  EXPECT_EQ(screen->Text(20 + 1, row, 11), "   Yes    ▄");
  EXPECT_EQ(screen->Text(20 + 14, row, 11), "    No    ▄");
  EXPECT_EQ(screen->Text(20 + 27, row, 11), " Cancel1  ▄");
}

TEST_F(Fixture, KeysAndEscAnswer) {
  struct Case {
    std::uint16_t key;
    std::uint16_t result;
  };
  for (const Case& c : std::vector<Case>{{kbEsc, cmCancel},
                                         {AltCodeOf('y'), cmYes},
                                         {AltCodeOf('n'), cmNo},
                                         {kbEnter, cmYes},  // the first button has the focus
                                         {kbTab, cmNo}}) {  // Tab, then Enter
    screen->PushKey(c.key);
    if (c.key == kbTab) screen->PushKey(kbEnter);
    // A script that runs out cancels as Esc does: the key after the case must stay unread.
    screen->PushKey(AltCodeOf('n'));
    EXPECT_EQ(ui::MessageBox("Really?", {}, ui::mfYesNoCancel), c.result) << c.key;
    EXPECT_EQ(screen->Pending(), 1u) << c.key;
    tv::TEvent unread;
    app->GetEvent(unread);
  }
}

TEST_F(Fixture, ParamsAreFormattedIntoTheText) {
  ui::MessageBox("Copy %d files to %s?", {3, "DISK"}, ui::mfOKCancel);
  EXPECT_NE(screen->Find("Copy 3 files to DISK?"), TPoint(-1, -1));
}

TEST_F(Fixture, KeysTypedAheadDoNotCloseTheErrorBox) {
  screen->PushKey(kbEnter);  // typed during a transfer
  screen->PushKey(kbEsc);
  screen->PushPause();
  screen->PushMouse(evMouseMove, {0, 0}, 0);
  screen->PushKey(kbEsc);  // typed after the box appeared
  ui::ShowError(105, "");
  EXPECT_EQ(screen->Pending(), 0u);  // the Esc after the pause closed it, nothing earlier did
}

}  // namespace

namespace {

// With the whole-screen option a box's rectangle counts from the screen's top row, over the
// menu bar, instead of from the desktop's.
TEST_F(Fixture, WholeScreenOptionPlacesTheBoxOnTheScreen) {
  ui::MessageBoxRect({0, 0, 40, 9}, "Corner", {},
                     ui::mfInformation | ui::mfOKButton | ui::mfInsertInApp);
  EXPECT_EQ(screen->CharAt(0, 0), U'╔') << screen->Dump();
}

}  // namespace
