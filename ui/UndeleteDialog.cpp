// The undelete window.
#include "ui/UndeleteDialog.h"

#include <vector>

#include "cbmfs/Undelete.h"
#include "platform/Status.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "ui/MessageBox.h"
#include "ui/Strings.h"

namespace ui {

namespace {

constexpr std::uint16_t kHelpUndelete = 207;
constexpr int kWidth = 47;

int ScreenHeight() {
  return tv::TProgram::Application != nullptr ? tv::TProgram::Application->Size.Y : 25;
}

}  // namespace

bool AskRestoreCount(const std::string& name, int counted, int entryBlocks) {
  if (tv::TProgram::Application == nullptr) return false;
  auto d = std::make_unique<tv::TDialog>(tv::TRect(0, 0, 44, 10), MainString(1201));
  d->Options |= tv::ofCentered;
  d->Insert(std::make_unique<tv::TStaticText>(
      tv::TRect(2, 2, 42, 6), tv::FormatStr(MainString(1196), {name, counted, entryBlocks})));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(8, 7, 20, 9), MainString(1199), tv::cmYes,
                                          tv::bfDefault));
  // Enter answers Yes, as the focused button says; No takes a Tab or its letter.
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(23, 7, 35, 9), MainString(1200), tv::cmNo,
                                          tv::bfNormal));
  d->SelectNext(false);
  return tv::TProgram::Application->ExecuteDialog(std::move(d)) == tv::cmYes;
}

TUndeleteDialog::TUndeleteDialog(const MediumRef& medium)
    : TDialog(tv::TRect(0, 0, kWidth, ScreenHeight() - 2), MainString(1195)), Medium(medium) {
  HelpCtx = kHelpUndelete;
  Options |= tv::ofCentered;
  SetStatus(status::Ok);
  auto listing = ReadScratched(medium);
  if (!listing) return;
  const int h = ScreenHeight();
  // The list is as wide as a panel's, so the guessed type shows.
  auto* bar = Insert(std::make_unique<tv::TScrollBar>(tv::TRect(31, 1, 32, h - 3)));
  List = Insert(std::make_unique<TDirListViewer>(tv::TRect(2, 1, 31, h - 3), bar, std::move(listing)));
  Insert(std::make_unique<tv::TButton>(tv::TRect(33, h - 7, 45, h - 5), MainString(1193),
                                       tv::cmOK, tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(33, h - 5, 45, h - 3), MainString(1194),
                                       tv::cmCancel, tv::bfNormal));
  SelectNext(false);
}

void TUndeleteDialog::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evCommand && event.Message.Command == tv::cmOK && List != nullptr &&
      List->MarkedCount() > 0) {
    Undelete();
  }
  TDialog::HandleEvent(event);
}

void TUndeleteDialog::Undelete() {
  std::vector<const TDirEntry*> chosen;
  for (TDirEntry* e = List->FirstMarked(); e != nullptr; e = List->NextMarked()) {
    chosen.push_back(e);
  }
  UndeleteQuestions questions;
  questions.acceptCount = [](const TDirEntry& e, int counted) {
    return AskRestoreCount(ShownName(e), counted, e.Blocks);
  };
  questions.refused = [](const TDirEntry& e, std::uint8_t) {
    const int top = ScreenHeight() / 2 - 5;
    MessageBoxRect(tv::TRect(20, top, 60, top + 10), MainString(1197), {ShownName(e)},
                   mfError | mfOKButton);
  };
  SetStatus(status::Ok);
  UndeleteFiles(Medium, chosen, questions);
  if (GetStatus() != status::Ok) {
    ShowError(GetStatus(), "");
    SetStatus(status::Ok);
  }
}

}  // namespace ui
