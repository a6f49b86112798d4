// Headless tests of the core: drawing through palettes, focus and Tab order, modal runs,
// default buttons, command enabling and broadcasts.
#include <gtest/gtest.h>

#include "Harness.h"
#include "tv/Button.h"
#include "tv/Desktop.h"
#include "tv/InputLine.h"
#include "tv/Keys.h"
#include "tv/StaticText.h"
#include "tv/Window.h"

namespace {
using namespace tv;

// A dialog with an input line, and OK (default) and Cancel buttons.
std::unique_ptr<TDialog> MakeDialog(TInputLine** input = nullptr, TButton** ok = nullptr,
                                    TButton** cancel = nullptr) {
  auto d = std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Test");
  auto* in = d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 30, 3), 20));
  auto* b1 = d->Insert(std::make_unique<TButton>(TRect(3, 5, 13, 7), "~O~K", cmOK, bfDefault));
  auto* b2 = d->Insert(std::make_unique<TButton>(TRect(15, 5, 27, 7), "Cancel", cmCancel, bfNormal));
  d->SelectNext(false);  // from the last control inserted to the first
  if (input) *input = in;
  if (ok) *ok = b1;
  if (cancel) *cancel = b2;
  return d;
}

TEST(Core, BlueDesktopGreyDialogAndShadow) {
  Harness h;
  EXPECT_EQ(h.screen->CharAt(5, 5), U'░');
  EXPECT_EQ(h.screen->AttrAt(5, 5), 0x71);
  auto d = MakeDialog();
  TDialog* dp = d.get();
  TProgram::DeskTop->Insert(std::move(d));
  // Dialog at desktop row 5 = screen row 6; grey frame, double line while active.
  EXPECT_EQ(h.screen->CharAt(10, 6), U'╔');
  EXPECT_EQ(h.screen->AttrAt(10, 6), 0x7F);
  EXPECT_EQ(h.screen->CharAt(10, 7), U'║');
  EXPECT_NE(h.screen->Find(" Test "), TPoint(-1, -1));
  // Shadow: two columns right, one row below, characters kept.
  EXPECT_EQ(h.screen->AttrAt(50, 7), 0x08);
  EXPECT_EQ(h.screen->AttrAt(51, 15), 0x08);
  EXPECT_EQ(h.screen->CharAt(50, 7), U'░');
  EXPECT_EQ(h.screen->AttrAt(50, 6), 0x71);  // the first row has no shadow
  TProgram::DeskTop->Destroy(dp);
  EXPECT_EQ(h.screen->CharAt(10, 6), U'░');
}

TEST(Core, TabOrderFollowsInsertionAndWraps) {
  Harness h;
  TInputLine* in;
  TButton *ok, *cancel;
  auto d = MakeDialog(&in, &ok, &cancel);
  EXPECT_EQ(d->Current, in);
  for (auto [key, expected] : std::vector<std::pair<std::uint16_t, TView*>>{
           {kbTab, ok}, {kbTab, cancel}, {kbTab, in}, {kbShiftTab, cancel}}) {
    h.screen->PushKey(key);
    TEvent e;
    h.app->GetEvent(e);
    d->HandleEvent(e);
    EXPECT_EQ(d->Current, expected);
  }
}

TEST(Core, EscAndEnterEndTheModalRun) {
  struct Case {
    std::vector<std::uint16_t> keys;
    std::uint16_t result;
  };
  for (const Case& c : std::vector<Case>{
           {{kbEsc}, cmCancel},
           {{kbEnter}, cmOK},                  // the default button
           {{kbTab, kbTab, kbEnter}, cmCancel},  // a focused button takes over Enter
           {{kbTab, kbTab, kbSpace}, cmCancel},
           {{kbAltX & 0, AltCodeOf('o')}, cmOK},  // hot key
       }) {
    Harness h;
    for (auto k : c.keys)
      if (k != 0) h.screen->PushKey(k);
    // A script that runs out cancels the dialog too: the key after the case must be left
    // unread, or the keys of the case did not end the run.
    h.screen->PushKey(AltCodeOf('o'));
    EXPECT_EQ(h.app->ExecuteDialog(MakeDialog()), c.result) << c.keys.back();
    EXPECT_EQ(h.screen->Pending(), 1u) << c.keys.back();
  }
}

TEST(Core, ClickOnButtonEndsDialogAndFocusFollowsMouse) {
  Harness h;
  TInputLine* in;
  TButton* ok;
  auto* d = TProgram::DeskTop->Insert(MakeDialog(&in, &ok));
  TPoint p = ok->MakeGlobal({2, 0});
  EXPECT_EQ(p, (TPoint{15, 11}));
  // Pressing and leaving the button before release does nothing; a real click ends.
  h.screen->PushMouse(evMouseDown, p);
  h.screen->PushMouse(evMouseMove, {1, 1});
  h.screen->PushMouse(evMouseUp, {1, 1});
  h.screen->PushClick(p);
  EXPECT_EQ(TProgram::DeskTop->ExecView(d), cmOK);
  EXPECT_EQ(d->Current, ok);
}

TEST(Core, DisabledCommandGreysButtonAndBlocksIt) {
  Harness h;
  TView::DisableCommand(cmOK);
  h.app->Idle();
  TButton* ok;
  auto d = MakeDialog(nullptr, &ok);
  EXPECT_TRUE(ok->GetState(sfDisabled));
  h.screen->PushKey(kbEnter);  // the default button is disabled: nothing happens
  h.screen->PushKey(kbEsc);
  EXPECT_EQ(h.app->ExecuteDialog(std::move(d)), cmCancel);
  TView::EnableCommand(cmOK);
  h.app->Idle();
}

TEST(Core, BroadcastReachesEverySubviewUntilAnswered) {
  Harness h;
  struct Listener : TView {
    explicit Listener(TRect r, bool answer) : TView(r), answer_(answer) {
      EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
      if (e.What == evBroadcast && e.Message.Command == 2600) {
        ++seen;
        if (answer_) ClearEvent(e);
      }
    }
    int seen = 0;
    bool answer_;
  };
  auto* a = TProgram::DeskTop->Insert(std::make_unique<Listener>(TRect(0, 0, 1, 1), false));
  auto* b = TProgram::DeskTop->Insert(std::make_unique<Listener>(TRect(0, 0, 1, 1), false));
  EXPECT_EQ(Message(h.app.get(), evBroadcast, 2600, nullptr), nullptr);
  EXPECT_EQ(a->seen + b->seen, 2);
  auto* c = TProgram::DeskTop->Insert(std::make_unique<Listener>(TRect(0, 0, 1, 1), true));
  EXPECT_EQ(Message(h.app.get(), evBroadcast, 2600, nullptr), c);  // front first, then stops
  EXPECT_EQ(a->seen + b->seen, 2);
}

// While a dialog runs modally, a broadcast put into the event queue goes to the dialog and
// its views, not to the windows behind it; once the dialog is gone they get it again.
TEST(Core, QueuedBroadcastGoesThroughTheRunningModalDialog) {
  Harness h;
  struct Listener : TView {
    Listener(TRect r, int& seen) : TView(r), seen_(seen) { EventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
      if (e.What == evBroadcast && e.Message.Command == 2600) ++seen_;
    }
    int& seen_;
  };
  int behind = 0, inside = 0;  // counted outside the views: the dialog dies with its run
  TProgram::DeskTop->Insert(std::make_unique<Listener>(TRect(0, 0, 1, 1), behind));
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Busy");
  dialog->Insert(std::make_unique<Listener>(TRect(1, 1, 2, 2), inside));
  TEvent e{};
  e.What = evBroadcast;
  e.Message.Command = 2600;
  h.app->PutEvent(e);
  h.screen->PushKey(kbEsc);
  EXPECT_EQ(h.app->ExecuteDialog(std::move(dialog)), cmCancel);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(behind, 0);
  h.app->PutEvent(e);
  TEvent got;
  h.app->GetEvent(got);
  h.app->HandleEvent(got);
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(inside, 1);
}

TEST(Core, WindowsCloseAndCycleByCommand) {
  Harness h;
  auto* w1 = h.app->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "One", 1));
  auto* w2 = h.app->InsertWindow(std::make_unique<TWindow>(TRect(5, 5, 35, 15), "Two", 2));
  EXPECT_EQ(TProgram::DeskTop->Current, w2);
  EXPECT_TRUE(TView::CommandEnabled(cmClose));
  h.screen->PushKey(kbF6);      // status line: next window
  h.screen->PushKey(AltCodeOf('2'));  // window number 2
  h.screen->PushKey(kbAltF3);   // close it
  for (int i = 0; i < 3; ++i) {
    TEvent e;
    h.app->GetEvent(e);
    h.app->HandleEvent(e);
    if (i == 0) {
      EXPECT_EQ(TProgram::DeskTop->Current, w1);
    }
    if (i == 1) {
      EXPECT_EQ(TProgram::DeskTop->Current, w2);
    }
  }
  EXPECT_EQ(TProgram::DeskTop->IndexOf(w1), 1);
  EXPECT_EQ(TProgram::DeskTop->Subviews().size(), 2u);  // background and window one
  EXPECT_EQ(TProgram::DeskTop->Current, w1);
}

TEST(Core, StaticTextCentresLinesMarkedWithCharacter3) {
  Harness h;
  auto w = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "");
  w->Insert(std::make_unique<TStaticText>(TRect(2, 2, 38, 5), "\x03" "abc\rleft"));
  TProgram::DeskTop->Insert(std::move(w));
  EXPECT_EQ(h.screen->Text(2, 3, 36), std::string(16, ' ') + "abc" + std::string(17, ' '));
  EXPECT_EQ(h.screen->Text(2, 4, 5), "left ");
}

TEST(Core, ScriptRunningOutCancelsInsteadOfHanging) {
  Harness h;
  EXPECT_EQ(h.app->ExecuteDialog(MakeDialog()), cmCancel);
}

TEST(Core, ResizeLaysOutAgainAndSmallScreenShowsNotice) {
  Harness h;
  h.screen->PushResize({100, 40});
  h.screen->PushResize({60, 20});
  TEvent e;
  h.app->GetEvent(e);
  EXPECT_EQ(TProgram::DeskTop->Size, TPoint(100, 38));
  EXPECT_EQ(h.screen->CharAt(99, 38), U'░');
  h.app->GetEvent(e);
  EXPECT_NE(h.screen->Find("needs 80x25"), TPoint(-1, -1));
}

}  // namespace

namespace {

// Closing the window in front gives the focus back to the one selected before it, not to the
// next in the insertion order.
TEST(Core, ClosingTheFrontWindowFocusesTheOneSelectedBefore) {
  Harness h;
  auto* one = h.app->InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "One", 1));
  auto* two = h.app->InsertWindow(std::make_unique<TWindow>(TRect(5, 5, 35, 15), "Two", 2));
  one->Select();
  auto* three = h.app->InsertWindow(std::make_unique<TWindow>(TRect(10, 8, 40, 18), "Three", 3));
  ASSERT_EQ(TProgram::DeskTop->Current, three);
  TProgram::DeskTop->Destroy(three);
  EXPECT_EQ(TProgram::DeskTop->Current, one);
  EXPECT_TRUE(one->GetState(sfSelected));
  EXPECT_FALSE(two->GetState(sfSelected));
}

}  // namespace
