// The application shell on a headless screen: language question, menus and status line,
// help, key bindings, the quit question with files in memory, About box and the time of the
// last operation.
#include <fstream>

#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "app/shell/Duration.h"
#include "app/shell/HintStatusLine.h"
#include "model/MemFile.h"
#include "tv/Keys.h"
#include "tv/Menu.h"

namespace {

// Returns the text after "key=" on the first line of the settings text that starts with it, or "?"
// when no line does, so that a missing key fails the comparison visibly.
std::string CfgLine(const std::string& cfg, const std::string& key) {
  std::istringstream in(cfg);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
  return "?";
}

// Both resource files are present, so the first start asks for the language; 'g' picks German and
// the choice is written into kelpton.cfg.
TEST_F(ShellTest, BothLanguagesAskOnceAndGermanGivesGermanMenus) {
  Key(tv::KeyCodeOf('g'));  // the question's German button
  Start();
  RunToEnd();
  EXPECT_NE(screen->Line(0).find("Programm"), std::string::npos) << screen->Dump();
  EXPECT_NE(screen->Line(24).find("Alt-X Ende"), std::string::npos) << screen->Line(24);
  EXPECT_EQ(CfgLine(ReadBytes(dir.Path("kelpton.cfg")), "ResFile"), dir.Path("kelptond.res"));

  // The next start takes the written choice and does not ask.
  app.reset();
  // The steps are replayed into the screen on every Start, so without clearing them the 'g' key
  // would be pushed again into the second run.
  script.clear();
  Start();
  EXPECT_EQ(config->LanguageState(), 3);
  RunToEnd();
  EXPECT_EQ(screen->Find("language").X, -1);
  EXPECT_NE(screen->Line(0).find("Programm"), std::string::npos);
}

TEST_F(ShellTest, EscOrEnterOnTheQuestionKeepsEnglish) {
  for (std::uint16_t key : {tv::kbEsc, tv::kbEnter}) {
    // The settings file is removed each round so the question comes again; without that the first
    // round's written choice would skip it.
    std::filesystem::remove(dir.Path("kelpton.cfg"));
    script.clear();
    Key(key);
    Start();
    RunToEnd();
    EXPECT_NE(screen->Line(0).find("Program "), std::string::npos) << key << screen->Line(0);
    EXPECT_EQ(CfgLine(ReadBytes(dir.Path("kelpton.cfg")), "ResFile"), dir.Path("kelpton.res"));
    app.reset();
  }
}

TEST_F(ShellTest, OneResourceFileIsNotAsked) {
  // With only the German resource file left there is nothing to choose, so the start does not ask
  // and German menus follow.
  std::filesystem::remove(dir.Path("kelpton.res"));
  Start();
  EXPECT_EQ(config->LanguageState(), 1);
  RunToEnd();
  EXPECT_EQ(screen->Find("language").X, -1);
  EXPECT_NE(screen->Line(0).find("Programm"), std::string::npos);
}

TEST_F(ShellTest, F1ShowsTheTopicOfTheFocusedContext) {
  // Removing the German resources leaves a single English file, which skips the language question
  // so the pushed keys reach the shell.
  std::filesystem::remove(dir.Path("kelptond.res"));
  script.push_back([](tv::HeadlessBackend& b) {
    b.PushEvent(tv::TEvent::Command(tv::evCommand, shell::cmAbout));  // context 219
  });
  Key(tv::kbF1);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("Help: About Kelpton").X, -1) << screen->Dump();
}

TEST_F(ShellTest, MissingHelpFileShowsItsMessage) {
  std::filesystem::remove(dir.Path("kelptond.res"));
  std::filesystem::remove(dir.Path("kelpton.hlp"));
  Key(tv::kbF1);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("help file is missing").X, -1) << screen->Dump();
}

TEST_F(ShellTest, KeyBindingShowsItsHintAndRunsTheCommand) {
  std::filesystem::remove(dir.Path("kelptond.res"));
  // A binding line gives the command name, the key and the hint; the hint becomes the menu item's
  // Param and the key its KeyCode.
  WriteBytes(dir.Path("kelpton.key"), "# test\nABOUT,F9,Press F9\n");
  Key(tv::kbF9);
  Start();
  tv::TMenuItem* item = tv::FindMenuCommand(*tv::TProgram::MenuBar->Menu, shell::cmAbout);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Param, "Press F9");
  EXPECT_EQ(item->KeyCode, tv::kbF9);
  RunToEnd();
  EXPECT_NE(screen->Find("Kelpton 1.25").X, -1) << screen->Dump();  // the About box
}

TEST_F(ShellTest, QuitWithFilesInMemoryAsks) {
  std::filesystem::remove(dir.Path("kelptond.res"));
  MemoryFiles() = std::make_unique<TMemFile>(TDirEntry{}, TBlockList{});
  struct Case { std::uint16_t answer; bool quits; };
  for (Case c : {Case{tv::KeyCodeOf('n'), false}, Case{tv::KeyCodeOf('y'), true}}) {
    script.clear();
    Key(tv::kbAltX);
    Key(c.answer);
    // After 'y' the program ends before reading 'z', leaving exactly one pending key; after 'n' it
    // keeps running and consumes it.
    Key(tv::KeyCodeOf('z'));  // left over when the program has ended
    Start();
    MemoryFiles() = std::make_unique<TMemFile>(TDirEntry{}, TBlockList{});
    app->Run();
    EXPECT_EQ(screen->Pending() == 1, c.quits) << c.answer;
    app.reset();
  }
  // Cleared so later tests do not start with a file in memory and meet the quit question.
  MemoryFiles().reset();
}

// The box itself is shown after a real copy (PanelShellTest); here the form of its time.
TEST(Duration, HoursMinutesSecondsAndHundredthsTwoDigitsEach) {
  // Input counts hundredths: 100 per second, 6000 per minute, 360000 per hour.
  EXPECT_EQ(shell::FormatDuration(0), "00:00'00.00");
  // 6530 hundredths are 65.30 seconds, that is 1 minute and 5.30 seconds.
  EXPECT_EQ(shell::FormatDuration(6530), "00:01'05.30");
  // 2 hours, 3 minutes and 4 seconds plus 7 hundredths.
  EXPECT_EQ(shell::FormatDuration(360000u * 2 + 6000u * 3 + 400 + 7), "02:03'04.07");
}

TEST_F(ShellTest, MenuBarIsRebuiltAfterCommandsButNotAfterMarkAll) {
  std::filesystem::remove(dir.Path("kelptond.res"));
  Start();
  // The allocator may hand the new bar the old address: mark the old bar's menu instead.
  tv::TProgram::MenuBar->Menu->Items[0].Name = "old";
  auto isOld = [] { return tv::TProgram::MenuBar->Menu->Items[0].Name == "old"; };
  tv::TEvent mark = tv::TEvent::Command(tv::evCommand, shell::cmImageMarkAll);
  app->HandleEvent(mark);
  EXPECT_TRUE(isOld());
  // Unlike mark-all, command 144 makes the shell build a new menu bar, so the marked name is gone.
  tv::TEvent del = tv::TEvent::Command(tv::evCommand, 144);
  app->HandleEvent(del);
  EXPECT_FALSE(isOld());
}

}  // namespace

namespace {

TEST_F(ShellTest, StatusLineShowsWorkInProgressAndGivesTheLineBack) {
  std::filesystem::remove(dir.Path("kelptond.res"));
  Start();
  auto* line = dynamic_cast<shell::THintStatusLine*>(tv::TProgram::StatusLine);
  ASSERT_NE(line, nullptr);
  line->ShowWork(" unit 9    ");
  app->Redraw();
  // Work text goes onto the bottom row, starting at column 11.
  EXPECT_EQ(screen->Find(" unit 9 "), (tv::TPoint{11, 24})) << screen->Dump();
  // An empty text gives the line back to its usual items, such as Alt-X Exit.
  line->ShowWork("");
  app->Redraw();
  EXPECT_EQ(screen->Find(" unit 9 ").X, -1);
  EXPECT_NE(screen->Find("Alt-X Exit").X, -1);
  RunToEnd();
}

}  // namespace
