// The configuration dialog over the simulated drive: what it finds, what it stores, what
// Cancel keeps, and the screen rows it chooses.
#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "platform/Status.h"
#include "support/SimBus.h"
#include "tv/Desktop.h"
#include "tv/Keys.h"
#include "ui/ConfigDialog.h"
#include "ui/NotifyRadioButtons.h"

namespace {

class ConfigDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
  }
  // The dialog in the desktop, not run modally: the test sets its controls and confirms.
  ui::TConfigDialog* OpenDialog() {
    // The start-up ran without the bus hardware: the simulated cable hangs on LPT1.
    config->PortUsable = {0, 1, 0, 0, 0, 0, 0};
    return tv::TProgram::DeskTop->Insert(std::make_unique<ui::TConfigDialog>(*config));
  }
  void Confirm(ui::TConfigDialog* d) {
    tv::TEvent ok = tv::TEvent::Command(tv::evCommand, tv::cmOK);
    d->HandleEvent(ok);
  }
  SimBus bus;
};

TEST_F(ConfigDialogTest, ShowsTheDriveItFinds) {
  ASSERT_NE(bus.Init(false), 0);
  Start();
  OpenDialog();
  app->Redraw();
  for (const char* text : {"X1541", "1541", "LPT 1", "version 1.25", "40 Dolphin"})
    EXPECT_NE(screen->Find(text).X, -1) << text << "\n" << screen->Dump();
  EXPECT_EQ(screen->Find("1571 mode").X, -1) << screen->Dump();  // a 1541 has no 1571 mode
}

// Every setting the dialog shows goes into the settings on OK.
TEST_F(ConfigDialogTest, OkStoresTheSettings) {
  ASSERT_NE(bus.Init(false), 0);
  Start();
  ui::TConfigDialog* d = OpenDialog();
  d->CopyMode->SetValue(2);
  d->Transfer->SetValue(1);
  d->Sort->SetValue(3);
  d->AutoTest->SetValue(0);
  d->IncludeError->SetValue(0);
  d->ShowDialog->SetValue(1);
  d->Track40->SetValue(2);
  d->Extras.PathDos = dir.Path("d64/");
  d->Extras.ListName = dir.Path("other.lst");
  d->Extras.OldRoutines = 1;
  d->Extras.Delay = 200;
  d->Extras.VLBDelay = 3;
  d->Extras.KeyOff = 0;
  Confirm(d);
  EXPECT_EQ(config->DiskMode, 2);
  EXPECT_EQ(config->Speed, 2);
  EXPECT_EQ(config->SortList, 4);
  EXPECT_EQ(config->AutoTest, 1);
  EXPECT_EQ(config->IncludeError, 1);
  EXPECT_EQ(config->ShowDialog, 0);
  EXPECT_EQ(config->Track40Mode, 96);  // "40 Dolphin"
  EXPECT_EQ(config->PathDos, dir.Path("d64/"));
  EXPECT_EQ(config->ListName, dir.Path("other.lst"));
  EXPECT_EQ(config->OldRoutines, 1);
  EXPECT_EQ(config->Delay, 200);
  EXPECT_EQ(config->VLBDelay, 3);
  EXPECT_EQ(config->KeyOff, 0);
  EXPECT_EQ(config->DriveType, 1541);  // searched again
  const std::string saved = config->WriteSettings();
  for (const char* line : {"DiskMode=2", "Speed=2", "SortList=4", "Track40Mode=96", "Delay=200",
                           "VLBDelay=3", "KeyOff=0", "OldRoutines=1", "AutoTest=1"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(ConfigDialogTest, TheTrackChoiceFollowsTheSetting) {
  for (std::uint16_t mode : {std::uint16_t{0}, std::uint16_t{80}, std::uint16_t{96}}) {
    EXPECT_EQ(ui::Track40ModeOfItem(ui::ItemOfTrack40Mode(mode)), mode);
  }
  EXPECT_EQ(ui::ItemOfTrack40Mode(80), 1u);  // "40 SpeedDos"
}

// A unit nobody answers at: the texts say so and the drive's settings hide; the unit is
// kept only by OK.
TEST_F(ConfigDialogTest, AnotherUnitIsSearchedAndKeptOnlyByOk) {
  ASSERT_NE(bus.Init(false), 0);
  Start();
  ui::TConfigDialog* d = OpenDialog();
  d->Unit->SetValue(1);  // unit 9
  EXPECT_EQ(d->DriveText->Text, "none");
  EXPECT_EQ(d->CableText->Text, "none");
  EXPECT_FALSE(d->Transfer->GetState(tv::sfVisible));
  EXPECT_FALSE(d->CopyMode->GetState(tv::sfVisible));
  EXPECT_EQ(config->Device, 8);
  d->Unit->SetValue(0);  // back at 8: found again
  EXPECT_EQ(d->DriveText->Text, "1541");
  EXPECT_TRUE(d->Transfer->GetState(tv::sfVisible));
  d->Unit->SetValue(1);
  Confirm(d);
  EXPECT_EQ(config->Device, 9);
  EXPECT_EQ(config->DriveType, 0);
}

TEST_F(ConfigDialogTest, CancelChangesNothing) {
  ASSERT_NE(bus.Init(false), 0);
  Command(shell::cmConfigure);
  Key(tv::kbDown);  // moves within the first cluster
  Key(tv::kbEsc);
  Start();
  const std::string before = config->WriteSettings();
  RunToEnd();
  EXPECT_EQ(config->WriteSettings(), before);
}

// On a 30-row terminal the screen choice shows; 25 rows leave the rows below blank.
TEST_F(ConfigDialogTest, ScreenModeChoosesTheRows) {
  ASSERT_NE(bus.Init(false), 0);
  screenSize = {80, 30};
  Start();
  EXPECT_EQ(config->ScreenMode, 0x100);
  EXPECT_EQ(app->Size.Y, 30);  // every row by default
  ui::TConfigDialog* d = OpenDialog();
  ASSERT_TRUE(d->Screen->GetState(tv::sfVisible));
  EXPECT_EQ(d->Screen->Value, 1u);
  d->Screen->SetValue(0);
  Confirm(d);
  tv::TProgram::DeskTop->Destroy(d);
  app->ApplyScreenMode();
  EXPECT_EQ(config->ScreenMode & 0x100, 0);
  EXPECT_EQ(app->Size.Y, 25);
  app->Redraw();
  EXPECT_NE(screen->Line(24).find("Alt-X"), std::string::npos) << screen->Dump();
  EXPECT_EQ(screen->Line(29).find_first_not_of(' '), std::string::npos) << screen->Dump();
  config->ScreenMode |= 0x100;
  app->ApplyScreenMode();
  EXPECT_EQ(app->Size.Y, 30);
}

// The panels' full width is a choice only on a terminal wider than 80 columns; it is off until
// the user turns it on, and stored with the settings.
TEST_F(ConfigDialogTest, FullWidthShowsOnlyOnAWideTerminal) {
  ASSERT_NE(bus.Init(false), 0);
  Start();
  ui::TConfigDialog* narrow = OpenDialog();
  EXPECT_FALSE(narrow->FullWidth->GetState(tv::sfVisible));
  narrow->FullWidth->Value = 1;  // hidden: not taken
  Confirm(narrow);
  EXPECT_EQ(config->FullWidth, 0);
  tv::TProgram::DeskTop->Destroy(narrow);
}

TEST_F(ConfigDialogTest, FullWidthOnAWideTerminalIsStored) {
  ASSERT_NE(bus.Init(false), 0);
  screenSize = {120, 30};
  Start();
  ui::TConfigDialog* d = OpenDialog();
  ASSERT_TRUE(d->FullWidth->GetState(tv::sfVisible));
  EXPECT_EQ(d->FullWidth->Value, 0u);
  app->Redraw();
  EXPECT_NE(screen->Find("Wide panels").X, -1) << screen->Dump();
  d->FullWidth->Value = 1;
  Confirm(d);
  EXPECT_EQ(config->FullWidth, 1);
  EXPECT_NE(config->WriteSettings().find("\nFullWidth=1\n"), std::string::npos);
  tv::TProgram::DeskTop->Destroy(d);
}

}  // namespace
