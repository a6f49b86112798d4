// Menus by keyboard and mouse with hot keys, greyed items of disabled commands, and the status
// line's key definitions and hints following the help context.
#include <gtest/gtest.h>

#include "tv/Desktop.h"
#include "tv/HeadlessBackend.h"
#include "tv/Keys.h"
#include "tv/Menu.h"
#include "tv/Program.h"
#include "tv/StatusLine.h"
#include "tv/Window.h"

namespace {
using namespace tv;

class HintLine : public TStatusLine {
 public:
  using TStatusLine::TStatusLine;
  std::string Hint(std::uint16_t ctx) override { return "hint " + std::to_string(ctx); }
};

// An application that records the program commands (2000 and up) it receives.
class RecordingApp : public TApplication {
 public:
  using TApplication::TApplication;
  std::vector<std::uint16_t> Got;

  std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
    TMenu file, more, edit;
    more.Items.push_back(MenuItem("~D~eep", 2003));
    file.Items.push_back(MenuItem("~O~pen", 2001, kbF3, 0, "F3"));
    file.Items.push_back(MenuItem("~S~ave", 2002));
    file.Items.push_back(MenuSeparator());
    file.Items.push_back(SubMenu("~M~ore", 0, std::move(more)));
    edit.Items.push_back(MenuItem("~C~opy", 2010, kbF5, 0, "F5"));
    auto m = std::make_unique<TMenu>();
    m->Items.push_back(SubMenu("~F~ile", 0, std::move(file)));
    m->Items.push_back(SubMenu("~E~dit", 0, std::move(edit)));
    return std::make_unique<TMenuBar>(r, std::move(m));
  }
  std::unique_ptr<TStatusLine> InitStatusLine(TRect r) override {
    TStatusDef low{0, 99, {{"~Alt-X~ Exit", kbAltX, cmQuit}, {"~F7~ Seven", kbF7, 2007},
                           {"", kbF10, cmMenu}}};
    TStatusDef high{100, 0xFFFF, {{"~F1~ Help", kbF1, 2009}}};
    return std::make_unique<HintLine>(r, std::vector<TStatusDef>{low, high});
  }
  void HandleEvent(TEvent& e) override {
    TApplication::HandleEvent(e);
    if (e.What == evCommand && e.Message.Command >= 2000) {
      Got.push_back(e.Message.Command);
      ClearEvent(e);
    }
  }
};

struct Fixture : ::testing::Test {
  Fixture() {
    auto be = std::make_unique<HeadlessBackend>();
    screen = be.get();
    app = std::make_unique<RecordingApp>(std::move(be));
    app->InitViews();
  }
  ~Fixture() override { TView::EnableCommand(2010); }
  HeadlessBackend* screen;
  std::unique_ptr<RecordingApp> app;
};

struct Step {
  std::uint16_t key = 0;      // a key, or
  std::uint16_t mouse = 0;    // a mouse event at `at`
  TPoint at;
};

TEST_F(Fixture, MenusByKeyboardAndMouse) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::uint16_t> got;
  };
  auto key = [](std::uint16_t k) { return Step{k, 0, {}}; };
  auto mouse = [](std::uint16_t what, int x, int y) { return Step{0, what, {x, y}}; };
  std::vector<Case> cases = {
      {"F10 Enter", {key(kbF10), key(kbEnter)}, {2001}},
      {"F10 Down Enter", {key(kbF10), key(kbDown), key(kbEnter)}, {2002}},
      {"separator skipped", {key(kbF10), key(kbDown), key(kbDown), key(kbEnter), key(kbEnter)}, {2003}},
      {"Alt-F then letter", {key(AltCodeOf('f')), key(KeyCodeOf('s'))}, {2002}},
      {"submenu by letters", {key(AltCodeOf('f')), key(KeyCodeOf('m')), key(KeyCodeOf('d'))}, {2003}},
      {"Right to next menu", {key(kbF10), key(kbRight), key(kbEnter)}, {2010}},
      {"item key code", {key(kbF3)}, {2001}},
      {"Esc closes", {key(AltCodeOf('f')), key(kbEsc), key(kbEsc), key(kbF7)}, {2007}},
      {"click bar then item", {mouse(evMouseDown, 2, 0), mouse(evMouseUp, 2, 0),
                               mouse(evMouseDown, 3, 3), mouse(evMouseUp, 3, 3)}, {2002}},
      {"drag down and release", {mouse(evMouseDown, 8, 0), mouse(evMouseMove, 8, 2),
                                 mouse(evMouseUp, 8, 2)}, {2010}},
      {"click elsewhere closes", {mouse(evMouseDown, 2, 0), mouse(evMouseUp, 2, 0),
                                  mouse(evMouseDown, 50, 15), key(kbF7)}, {2007}},
  };
  for (const Case& c : cases) {
    app->Got.clear();
    for (const Step& s : c.steps) {
      if (s.key != 0)
        screen->PushKey(s.key);
      else
        screen->PushMouse(s.mouse, s.at, s.mouse == evMouseUp ? 0 : mbLeftButton);
    }
    app->Run();
    EXPECT_EQ(app->Got, c.got) << c.what;
  }
}

TEST_F(Fixture, DisabledCommandGreysItsItemAndBlocksIt) {
  TView::DisableCommand(2010);
  screen->PushKey(kbF5);  // its key does nothing
  screen->PushKey(AltCodeOf('e'));
  screen->PushKey(kbEnter);  // neither does choosing it
  screen->PushKey(kbEsc);
  screen->PushKey(kbEsc);
  screen->PushKey(AltCodeOf('e'));
  screen->FreezeAtEnd = true;
  app->Run();
  EXPECT_TRUE(app->Got.empty());
  TPoint copy = screen->Find("Copy");
  ASSERT_EQ(copy.Y, 2);
  EXPECT_EQ(screen->AttrAt(copy.X, copy.Y), 0x28);  // selected and disabled
  EXPECT_EQ(screen->Text(copy.X + 6, 2, 2), "F5");  // the key hint at the right of the box
}

TEST_F(Fixture, StatusLineFollowsTheHelpContext) {
  app->Redraw();
  app->Idle();
  EXPECT_EQ(screen->Text(0, 24, 34), " Alt-X Exit  F7 Seven │ hint 0    ");
  auto* w = app->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "W", 1));
  w->HelpCtx = 150;
  screen->PushKey(kbF7);  // not defined for context 150
  screen->PushKey(kbF1);
  app->Run();
  EXPECT_EQ(app->Got, std::vector<std::uint16_t>{2009});
  EXPECT_EQ(screen->Text(0, 24, 24), " F1 Help │ hint 150     ");
  // A click on the status item gives its command too.
  app->Got.clear();
  screen->PushClick({3, 24});
  app->Run();
  EXPECT_EQ(app->Got, std::vector<std::uint16_t>{2009});
}

}  // namespace

namespace {

// A terminal without colours gets the monochrome palette: the menu bar in reverse video with
// its hot keys bright, where colour draws them red; a colour terminal keeps the colours.
TEST(Palette, ATerminalWithoutColoursGetsTheMonochromePalette) {
  for (bool colours : {false, true}) {
    auto be = std::make_unique<HeadlessBackend>();
    be->Colours = colours;
    HeadlessBackend* screen = be.get();
    auto app = std::make_unique<RecordingApp>(std::move(be));
    app->InitViews();
    app->Redraw();
    EXPECT_EQ(TProgram::AppPalette, colours ? apColor : apMonochrome);
    const TPoint file = screen->Find("File");
    ASSERT_EQ(file.Y, 0);
    EXPECT_EQ(screen->AttrAt(file.X + 1, 0), 0x70) << colours;               // "i"
    EXPECT_EQ(screen->AttrAt(file.X, 0), colours ? 0x74 : 0x7F) << colours;  // the hot key
  }
}

}  // namespace
