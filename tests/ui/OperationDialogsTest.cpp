// The operation dialogs: their places and controls in both languages (every text fits its
// control), what Esc and Enter do, and the name filters of the rename fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ResourceAppFixture.h"

#include "platform/Status.h"
#include "model/FileType.h"
#include "tv/Button.h"
#include "tv/Cells.h"
#include "tv/Cluster.h"
#include "tv/DrawBuffer.h"
#include "tv/Frame.h"
#include "tv/Keys.h"
#include "tv/ListViewer.h"
#include "tv/StaticText.h"
#include "ui/ChAttribDialog.h"
#include "ui/FormatDialog.h"
#include "ui/RenFileDialog.h"
#include "ui/RenMediaDialog.h"
#include "ui/RunDialog.h"
#include "ui/SortTypeDialog.h"
#include "ui/Strings.h"
#include "ui/ValidationReportBox.h"

namespace {
using namespace tv;

// "Kind x y w h" for each control, in the order the dialog holds them.
std::vector<std::string> Controls(const TGroup& dialog) {
  std::vector<std::string> out;
  for (const auto& v : dialog.Subviews()) {
    TView* p = v.get();
    std::string kind;
    if (dynamic_cast<TFrame*>(p)) continue;
    if (dynamic_cast<TButton*>(p)) kind = "Button";
    else if (dynamic_cast<ui::TNotifyInputLine*>(p)) kind = "Notify";
    else if (dynamic_cast<TInputLine*>(p)) kind = "Input";
    else if (dynamic_cast<TLabel*>(p)) kind = "Label";
    else if (dynamic_cast<TStaticText*>(p)) kind = "Text";
    else if (dynamic_cast<TRadioButtons*>(p)) kind = "Radio";
    else if (dynamic_cast<TCheckBoxes*>(p)) kind = "Check";
    else if (dynamic_cast<TListBox*>(p)) kind = "List";
    else if (dynamic_cast<TScrollBar*>(p)) kind = "Bar";
    else kind = "?";
    out.push_back(kind + " " + std::to_string(p->Origin.X) + " " + std::to_string(p->Origin.Y) +
                  " " + std::to_string(p->Size.X) + " " + std::to_string(p->Size.Y));
  }
  return out;
}

int Width(const std::string& text) { return CStrLen(text); }

// Every label, button and cluster text fits its control; the title fits the frame.
void ExpectTextsFit(TDialog& dialog, const std::string& what) {
  EXPECT_LE(Width(dialog.Title) + 8, dialog.Size.X) << what << ": title " << dialog.Title;
  for (const auto& v : dialog.Subviews()) {
    if (auto* b = dynamic_cast<TButton*>(v.get())) {
      EXPECT_FALSE(b->Title.empty()) << what;
      EXPECT_LE(Width(b->Title), b->Size.X - 2) << what << ": button " << b->Title;
    } else if (auto* l = dynamic_cast<TLabel*>(v.get())) {
      EXPECT_FALSE(l->Text.empty()) << what;
      EXPECT_LE(Width(l->Text) + 1, l->Size.X) << what << ": label " << l->Text;
    } else if (auto* c = dynamic_cast<TCluster*>(v.get())) {
      for (const std::string& s : c->Strings) {
        EXPECT_FALSE(s.empty()) << what;
        EXPECT_LE(Width(s) + 5, c->Size.X) << what << ": item " << s;
      }
    }
  }
}

struct Layout {
  const char* name;
  std::function<std::unique_ptr<TDialog>()> make;
  TPoint size;
  std::vector<std::string> controls;
};

std::vector<Layout> Layouts() {
  return {
      {"format", [] { return std::make_unique<ui::TFormatDialog>(8, 2); }, {30, 7},
       {"Input 3 2 23 1", "Label 3 1 23 1", "Button 2 4 12 2", "Button 15 4 12 2"}},
      {"rename file", [] { return std::make_unique<ui::TRenFileDialog>("GAME", false); }, {40, 8},
       {"Text 3 2 32 1", "Notify 17 3 18 1", "Label 2 3 15 1", "Button 2 5 12 2",
        "Button 14 5 12 2", "Button 26 5 12 2"}},
      {"rename medium, drive",
       [] { return std::make_unique<ui::TRenMediaDialog>(MediumKind::Drive, "#", "WORK DISK"); }, {38, 8},
       {"Text 3 2 33 1", "Notify 17 3 18 1", "Label 2 3 15 1", "Button 11 5 12 2",
        "Button 24 5 12 2"}},
      {"rename medium, image",
       [] { return std::make_unique<ui::TRenMediaDialog>(MediumKind::Image, "games", "GAMES"); }, {38, 11},
       {"Text 3 2 33 1", "Notify 17 3 10 1", "Label 2 3 15 1", "Text 3 5 33 1",
        "Notify 17 6 18 1", "Label 2 6 15 1", "Button 11 8 12 2", "Button 24 8 12 2"}},
      {"attributes", [] { return std::make_unique<ui::TChAttribDialog>("GAME", 5, 0); }, {26, 13},
       {"Radio 8 2 9 5", "Label 6 1 11 1", "Check 2 8 21 1", "Button 1 10 11 2",
        "Button 13 10 11 2"}},
      {"sort order", [] { return std::make_unique<ui::TSortTypeDialog>(0); }, {26, 11},
       {"Radio 5 2 15 3", "Label 4 1 16 1", "Check 5 6 15 1", "Button 1 8 11 2",
        "Button 13 8 11 2"}},
  };
}

class OperationDialogs : public ResourceAppFixture,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  OperationDialogs() : ResourceAppFixture(GetParam()) {}
};

TEST_P(OperationDialogs, StandWhereTheyBelongWithEveryTextInside) {
  ASSERT_NE(resources, nullptr);
  for (const Layout& l : Layouts()) {
    auto d = l.make();
    EXPECT_EQ(d->Size, l.size) << l.name;
    EXPECT_EQ(Controls(*d), l.controls) << l.name;
    ExpectTextsFit(*d, std::string(GetParam()) + " " + l.name);
    // Centred on the screen once shown.
    EXPECT_TRUE(d->Options & ofCentered) << l.name;
  }
}

TEST_P(OperationDialogs, EscCancelsEachOfThem) {
  for (const Layout& l : Layouts()) {
    auto d = l.make();
    screen->PushKey(kbEsc);
    EXPECT_EQ(ui::RunDialog(d), cmCancel) << l.name;
  }
}

TEST_P(OperationDialogs, TheValidationReportGrowsWithItsLinesAndScrollsBeyondTheScreen) {
  struct Case {
    int lines;
    int screenHeight;
    bool scrolls;
  };
  const int base = CStrLen(ui::MainString(1219)) + 29;
  for (const Case& c : {Case{2, 25, false}, Case{18, 25, false}, Case{19, 25, true},
                        Case{44, 50, true}}) {
    std::vector<std::string> lines(static_cast<std::size_t>(c.lines), "line");
    auto d = ui::MakeValidationReportBox(lines, c.screenHeight);
    const std::string what = std::to_string(c.lines) + " lines";
    EXPECT_EQ(d->Size.X, std::min(80, base + (c.scrolls ? 2 : 0))) << what;
    EXPECT_EQ(d->Size.Y, c.scrolls ? c.screenHeight - 2 : c.lines + 6) << what;
    const auto controls = Controls(*d);
    EXPECT_EQ(controls.front().rfind("Bar", 0) == 0, c.scrolls) << what;
    // The OK button: 20 wide, centred, its face two rows above the bottom edge.
    const int left = (d->Size.X - 20) / 2;
    EXPECT_EQ(controls.back(), "Button " + std::to_string(left) + " " +
                                   std::to_string(d->Size.Y - 3) + " 20 2")
        << what;
    EXPECT_NE(d->Title.find(std::to_string(c.lines)), std::string::npos) << d->Title;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OperationDialogs,
                         ::testing::Values("kelpton.res", "kelptond.res"));

struct EnglishDialogs : ResourceAppFixture {
  EnglishDialogs() : ResourceAppFixture("kelpton.res") {}
};

TEST_F(EnglishDialogs, EnterInTheRenameFieldRenames) {
  auto d = std::make_unique<ui::TRenFileDialog>("GAME", false);
  screen->PushText("new");
  screen->PushKey(kbEnter);
  EXPECT_EQ(ui::RunDialog(d), cmYes);
  EXPECT_EQ(d->NewName(), "new");
  // The Enter did not leave a default-button press behind for the next dialog.
  auto next = std::make_unique<ui::TChAttribDialog>("X", ftype::Seq, 0);
  screen->PushKey(kbEsc);
  EXPECT_EQ(ui::RunDialog(next), cmCancel);
}

TEST_F(EnglishDialogs, SkipLeavesTheRenameBoxWithNo) {
  auto d = std::make_unique<ui::TRenFileDialog>("GAME", false);
  screen->PushKey(kbTab);  // the field is first; Tab goes to Rename, Tab again to Skip
  screen->PushKey(kbTab);
  screen->PushText(" ");
  EXPECT_EQ(ui::RunDialog(d), cmNo);
}

TEST_F(EnglishDialogs, NameFieldsTakeOnlyWhatTheirMediumCanHold) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TDialog>()> make;
    std::string typed;
    std::string field;  // the text the field then holds
  };
  auto c64 = [] { return std::make_unique<ui::TRenFileDialog>("OLD", false); };
  auto pc = [] { return std::make_unique<ui::TRenFileDialog>("old.prg", true); };
  auto image = [] { return std::make_unique<ui::TRenMediaDialog>(MediumKind::Image, "games", "GAMES"); };
  const std::vector<Case> cases = {
      {"C64 name: 16 characters at most", c64, "abcdefghijklmnopqrs", "abcdefghijklmnop"},
      {"C64 name: printable ASCII only", c64, "a\xc3\xa4" "b", "ab"},
      {"PC name: no slash", pc, "a/b", "ab"},
      {"PC name: never ..", pc, "..", "."},
      {"PC name: dots inside are fine", pc, "a..b", "a..b"},
      {"PC name: 64 characters", pc, std::string(70, 'x'), std::string(64, 'x')},
      {"image file: no blank, dot or colon", image, "my disk.1:2", "mydisk12"},
  };
  for (const Case& c : cases) {
    auto d = c.make();
    screen->PushText(c.typed);
    screen->PushKey(kbEsc);
    ui::RunDialog(d);
    std::string field;
    if (auto* r = dynamic_cast<ui::TRenFileDialog*>(d.get())) field = r->NameLine->Data();
    if (auto* m = dynamic_cast<ui::TRenMediaDialog*>(d.get())) field = m->FileLine->Data();
    EXPECT_EQ(field, c.field) << c.what;
  }
}

TEST_F(EnglishDialogs, AnUntouchedC64NameComesBackByteForByte) {
  const std::string name = "\xc1" "BC\xa0" "D";  // shifted letters and a hard blank
  auto d = std::make_unique<ui::TRenFileDialog>(name, false);
  screen->PushKey(kbEnter);
  EXPECT_EQ(ui::RunDialog(d), cmYes);
  EXPECT_EQ(d->NewName(), name);
}

TEST_F(EnglishDialogs, TheMediumBoxMovesOnFromTheFileNameAndConfirmsFromTheDiskName) {
  auto d = std::make_unique<ui::TRenMediaDialog>(MediumKind::Image, "games", "GAMES");
  screen->PushText("work");
  screen->PushKey(kbEnter);  // to the disk name
  screen->PushText("tools");
  screen->PushKey(kbEnter);
  EXPECT_EQ(ui::RunDialog(d), cmOK);
  EXPECT_EQ(d->NewFileName(), "work");
  EXPECT_EQ(d->NewMediumName(), "tools");
}

TEST_F(EnglishDialogs, TheAttributeBoxOpensOnTheEntrysTypeAndLock) {
  struct Case {
    std::uint16_t type;
    std::uint8_t flags;
    std::uint32_t radio;
    bool locked;
  };
  for (const Case& c : {Case{ftype::Rel, eflag::Locked, 2, true}, Case{ftype::Frozen, 0, 0, false},
                        Case{ftype::Seq, 0, 1, false}, Case{ftype::Usr, 0, 3, false},
                        Case{ftype::Del, 0, 4, false}, Case{ftype::Prg, 0, 0, false}}) {
    ui::TChAttribDialog d("X", c.type, c.flags);
    EXPECT_EQ(d.Types->Value, c.radio) << c.type;
    EXPECT_EQ(d.Locked(), c.locked) << c.type;
  }
  // Down to SEQ, Tab to the lock box, Space: SEQ and locked; a hidden lock box never locks.
  auto d = std::make_unique<ui::TChAttribDialog>("X", ftype::Prg, 0);
  screen->PushKey(kbDown);
  screen->PushKey(kbTab);
  screen->PushText(" ");
  screen->PushKey(kbEnter);
  EXPECT_EQ(ui::RunDialog(d), cmOK);
  EXPECT_EQ(d->ChosenType(), ftype::Seq);
  EXPECT_TRUE(d->Locked());
  d->HideLock();
  EXPECT_FALSE(d->Locked());
}

TEST(FormatNameAndId, UpperCaseAndADefaultId) {
  EXPECT_EQ(ui::FormatNameAndId("games"), "GAMES,00");
  EXPECT_EQ(ui::FormatNameAndId("games,x1"), "GAMES,X1");
  EXPECT_EQ(ui::FormatNameAndId(""), ",00");
}

TEST_F(EnglishDialogs, CancelledFormatTouchesNothing) {
  SetStatus(status::Ok);
  screen->PushText("games");
  screen->PushKey(kbEsc);
  EXPECT_EQ(ui::RunFormatDialog(8, 2), cmCancel);
  EXPECT_EQ(GetStatus(), status::Ok);
}

}  // namespace
