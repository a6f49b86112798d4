// The catalogue dialogs.
#include "ui/CatalogueDialogs.h"

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/NotifyInputLine.h"

namespace ui {

namespace {
constexpr std::uint16_t kHelpListBox = 2;
constexpr std::uint16_t cmMediumNameEntered = 3500;
}  // namespace

std::uint16_t RunListMessageBox() {
  if (tv::TProgram::Application == nullptr) return tv::cmCancel;
  auto texts = AppStrings("ListMessageBox");
  auto d = std::make_unique<tv::TDialog>(tv::TRect(19, 8, 60, 16), texts->Get(1));
  d->HelpCtx = kHelpListBox;
  d->Options |= tv::ofCentered;
  d->Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 38, 4), texts->Get(2)));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(1, 5, 13, 7), texts->Get(3), tv::cmNo,
                                          tv::bfNormal));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(14, 5, 26, 7), texts->Get(4), tv::cmYes,
                                          tv::bfDefault));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(27, 5, 39, 7), texts->Get(5), tv::cmCancel,
                                          tv::bfNormal));
  d->SelectNext(false);
  const std::uint16_t answer = tv::TProgram::Application->ExecuteDialog(std::move(d));
  if (answer == tv::cmNo || answer == tv::cmYes) return answer;
  return tv::cmCancel;
}

TAddMediaDialog::TAddMediaDialog(const std::string& mediumName, const std::string& header)
    : TDialog(tv::TRect(19, 6, 57, 14), AppStrings("AddMediaBox")->Get(1)) {
  auto texts = AppStrings("AddMediaBox");
  Options |= tv::ofCentered;
  Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 30, 3), texts->Get(2) + mediumName));
  Name = Insert(std::make_unique<TNotifyInputLine>(tv::TRect(17, 3, 35, 4), 16,
                                                   cmMediumNameEntered));
  Name->SetData(header);
  Insert(std::make_unique<tv::TLabel>(tv::TRect(3, 3, 16, 4), texts->Get(3), Name));
  Insert(std::make_unique<tv::TButton>(tv::TRect(6, 5, 18, 7), texts->Get(6), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(20, 5, 32, 7), texts->Get(7), tv::cmCancel,
                                       tv::bfNormal));
  SelectNext(false);
}

void TAddMediaDialog::HandleEvent(tv::TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.What == tv::evBroadcast && event.Message.Command == cmMediumNameEntered) {
    ClearEvent(event);
    PutEvent(tv::TEvent::Command(tv::evCommand, tv::cmOK));
  }
}

}  // namespace ui
