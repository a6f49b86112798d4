// Controls: list viewer scrolling and focus, input line editing with validators, radio
// buttons and check boxes, FormatStr, collections.
#include <gtest/gtest.h>

#include "Harness.h"
#include "tv/Button.h"
#include "tv/Cluster.h"
#include "tv/Collections.h"
#include "tv/Desktop.h"
#include "tv/FormatStr.h"
#include "tv/InputLine.h"
#include "tv/Keys.h"
#include "tv/ListViewer.h"
#include "tv/Window.h"

namespace {
using namespace tv;

// Sends keys straight to a dialog, the way its modal loop would.
void Keys(Harness& h, TDialog* d, std::initializer_list<std::uint16_t> keys) {
  for (auto k : keys) h.screen->PushKey(k);
  while (h.screen->Pending() > 0) {
    TEvent e;
    h.app->GetEvent(e);
    d->HandleEvent(e);
  }
}

struct ListOwner : TDialog {
  ListOwner() : TDialog(TRect(0, 0, 40, 16), "L") { EventMask |= evBroadcast; }
  void HandleEvent(TEvent& e) override {
    if (e.What == evBroadcast && e.Message.Command == cmListItemSelected) ++selected;
    if (e.What == evBroadcast && e.Message.Command == cmScrollBarChanged) ++changed;
    TDialog::HandleEvent(e);
  }
  int selected = 0;
  int changed = 0;
};

TEST(Controls, ListViewerScrollsAndFocuses) {
  Harness h;
  auto* d = TProgram::DeskTop->Insert(std::make_unique<ListOwner>());
  auto* sb = d->Insert(std::make_unique<TScrollBar>(TRect(30, 2, 31, 12)));
  auto* list = d->Insert(std::make_unique<TListBox>(TRect(2, 2, 30, 12), 1, sb));
  std::vector<std::string> items;
  for (int i = 0; i < 100; ++i) items.push_back("Item " + std::to_string(i));
  list->NewList(items);
  list->Select();
  struct Case {
    std::uint16_t key;
    int focused, top;
  };
  for (const Case& c : std::vector<Case>{{kbDown, 1, 0},
                                         {kbPgDn, 11, 2},
                                         {kbCtrlPgDn, 99, 90},
                                         {kbUp, 98, 90},
                                         {kbHome, 90, 90},
                                         {kbCtrlPgUp, 0, 0},
                                         {kbUp, 0, 0}}) {
    Keys(h, d, {c.key});
    EXPECT_EQ(list->Focused, c.focused) << c.key;
    EXPECT_EQ(list->TopItem, c.top) << c.key;
    EXPECT_EQ(sb->Value, c.focused);
  }
  EXPECT_GT(d->changed, 0);  // focus moves are broadcast through the scroll bar
  // The focused item shows in the focused colour; a click focuses, a double click selects.
  TPoint row3 = list->MakeGlobal({1, 3});
  h.screen->PushClick(row3);
  h.screen->PushClick(row3, mbLeftButton, true);
  for (int i = 0; i < 3; ++i) {
    TEvent e;
    h.app->GetEvent(e);
    d->HandleEvent(e);
  }
  EXPECT_EQ(list->Focused, 3);
  EXPECT_EQ(d->selected, 1);
  Keys(h, d, {kbSpace});
  EXPECT_EQ(d->selected, 2);
  EXPECT_EQ(h.screen->AttrAt(row3.X, row3.Y), 0x2F);
  EXPECT_EQ(h.screen->Text(row3.X, row3.Y, 6), "Item 3");
  // Dragging the scroll bar moves the focus.
  h.screen->PushMouse(evMouseDown, sb->MakeGlobal({0, 1}));
  h.screen->PushMouse(evMouseMove, sb->MakeGlobal({0, 8}));
  h.screen->PushMouse(evMouseUp, sb->MakeGlobal({0, 8}), 0);
  TEvent e;
  h.app->GetEvent(e);
  d->HandleEvent(e);
  EXPECT_EQ(list->Focused, 99);
}

TEST(Controls, InputLineEditsThroughItsFilter) {
  struct Case {
    std::string start;
    std::vector<std::uint16_t> keys;
    std::string typed;  // typed after the keys
    std::string result;
  };
  std::vector<Case> cases = {
      {"", {}, "12a3", "123"},                                // the filter drops 'a'
      {"old", {}, "9", "9"},                                  // focus selects all: typing replaces
      {"456", {kbEnd}, "7", "4567"},
      {"1234", {kbHome, kbRight, kbDel}, "", "134"},
      {"1234", {kbLeft, kbBack}, "", "124"},
      {"1234", {kbHome, kbIns}, "99", "9934"},               // overwrite mode
      {"1234", {kbCtrlY}, "5", "5"},
      {"12345678", {kbEnd}, "9", "12345678"},                // at most 8 characters
      {"1234", {kbHome, static_cast<std::uint16_t>(kbRight)}, "", "1234"},
  };
  for (const Case& c : cases) {
    Harness h;
    auto* d = TProgram::DeskTop->Insert(std::make_unique<TDialog>(TRect(0, 0, 40, 8), "I"));
    auto* in = d->Insert(std::make_unique<TInputLine>(
        TRect(2, 2, 20, 3), 8, std::make_unique<TFilterValidator>("0123456789")));
    d->Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "OK", cmOK, bfDefault));
    in->SetData(c.start);
    in->Select();
    for (auto k : c.keys) h.screen->PushKey(k);
    h.screen->PushText(c.typed);
    while (h.screen->Pending() > 0) {
      TEvent e;
      h.app->GetEvent(e);
      d->HandleEvent(e);
    }
    EXPECT_EQ(in->Data(), c.result) << c.start << " + " << c.typed;
  }
}

TEST(Controls, RangeValidatorKeepsTheDialogOpen) {
  Harness h;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "R");
  auto* in = d->Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 5,
                                                    std::make_unique<TRangeValidator>(8, 11)));
  d->Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "OK", cmOK, bfDefault));
  d->SelectNext(false);
  h.screen->PushText("99");
  h.screen->PushKey(kbEnter);  // 99 is out of range: refused
  h.screen->PushKey(kbBack);
  h.screen->PushKey(kbEnter);  // 9 is fine
  EXPECT_EQ(h.app->ExecuteDialog(std::move(d)), cmOK);
  EXPECT_EQ(h.screen->Beeps, 1);
  (void)in;
}

TEST(Controls, RadioButtonsAndCheckBoxes) {
  Harness h;
  auto* d = TProgram::DeskTop->Insert(std::make_unique<TDialog>(TRect(0, 0, 50, 10), "C"));
  auto* radio = d->Insert(std::make_unique<TRadioButtons>(
      TRect(2, 2, 20, 5), std::vector<std::string>{"~1~541", "157~0~", "15~8~1"}));
  auto* check = d->Insert(std::make_unique<TCheckBoxes>(
      TRect(22, 2, 40, 4), std::vector<std::string>{"~V~erify", "~Q~uiet"}));
  d->SelectNext(false);
  ASSERT_EQ(d->Current, radio);
  Keys(h, d, {kbDown});
  EXPECT_EQ(radio->Value, 1u);  // moving selects
  Keys(h, d, {kbUp, kbUp});
  EXPECT_EQ(radio->Value, 2u);  // wraps
  Keys(h, d, {KeyCodeOf('1')});
  EXPECT_EQ(radio->Value, 0u);  // its own hot key while focused
  Keys(h, d, {AltCodeOf('q')});
  EXPECT_EQ(d->Current, check);  // Alt+hot key focuses and presses
  EXPECT_EQ(check->Value, 2u);
  Keys(h, d, {kbSpace});
  EXPECT_EQ(check->Value, 0u);  // Space presses the selected box: Quiet off again
  EXPECT_EQ(check->Sel, 1);
  h.screen->PushClick(check->MakeGlobal({3, 0}));
  TEvent e;
  h.app->GetEvent(e);
  d->HandleEvent(e);
  EXPECT_EQ(check->Value, 1u);  // a click on Verify toggles it
  EXPECT_EQ(h.screen->Text(22, check->MakeGlobal({0, 0}).Y, 14), " [X] Verify   ");
  EXPECT_EQ(h.screen->Text(2, radio->MakeGlobal({0, 0}).Y, 12), " (•) 1541   ");
}

TEST(Controls, FormatStr) {
  struct Case {
    std::string fmt;
    FormatArgs args;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           {"%d blocks free.", {664}, "664 blocks free."},
           {"%-3d %-16s%s%s", {12, "GAME", "<", "PRG"}, "12  GAME            <PRG"},
           {"[%5d|%-4s|%04d]", {42, "ab", -7}, "[   42|ab  |-007]"},
           {"%x%%", {255}, "FF%"},
           {"%s and %s", {"one"}, "one and "},
       }) {
    EXPECT_EQ(FormatStr(c.fmt, c.args), c.out) << c.fmt;
  }
}

TEST(Controls, SortedCollectionsKeepOrder) {
  TStringCollection names;
  for (const char* n : {"delta", "alpha", "charlie", "alpha"}) names.Insert(std::make_unique<std::string>(n));
  ASSERT_EQ(names.Count(), 3);  // no duplicates
  EXPECT_EQ(*names.At(0), "alpha");
  EXPECT_EQ(*names.At(2), "delta");
  int at;
  EXPECT_TRUE(names.Search("charlie", at));
  EXPECT_EQ(at, 1);
  EXPECT_FALSE(names.Search("bravo", at));
  EXPECT_EQ(at, 1);
}

}  // namespace
