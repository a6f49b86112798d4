// The file rename dialog.
#include "ui/RenFileDialog.h"

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/DirListViewer.h"
#include "ui/NameInput.h"
#include "ui/RunDialog.h"

namespace ui {

TRenFileDialog::TRenFileDialog(const std::string& currentName, bool pcName)
    : TDialog(tv::TRect(18, 6, 58, 14), ""), pcName_(pcName) {
  auto texts = AppStrings("RenFileBox");
  Title = texts->Get(1);
  Options |= tv::ofCentered;
  const std::string shown = pcName ? currentName : C64Text(currentName);
  Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 35, 3), texts->Get(2) + shown));
  const std::string preset = pcName ? currentName : C64NameToInput(currentName);
  NameLine = Insert(std::make_unique<TNotifyInputLine>(
      tv::TRect(17, 3, 35, 4), pcName ? kPcNameLength : kC64NameLength, cmRenameEnter,
      pcName ? PcNameValidator() : C64NameValidator(preset)));
  NameLine->SetData(preset);
  Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 3, 17, 4), texts->Get(3), NameLine));
  Insert(std::make_unique<tv::TButton>(tv::TRect(2, 5, 14, 7), texts->Get(4), tv::cmYes,
                                       tv::bfNormal));
  Insert(std::make_unique<tv::TButton>(tv::TRect(14, 5, 26, 7), texts->Get(5), tv::cmNo,
                                       tv::bfNormal));
  Insert(std::make_unique<tv::TButton>(tv::TRect(26, 5, 38, 7), texts->Get(6), tv::cmCancel,
                                       tv::bfNormal));
  SelectNext(false);
}

std::string TRenFileDialog::NewName() const {
  return pcName_ ? NameLine->Data() : InputToC64Name(NameLine->Data());
}

void TRenFileDialog::HandleEvent(tv::TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.What == tv::evBroadcast && event.Message.Command == cmRenameEnter) {
    PutEvent(tv::TEvent::Command(tv::evCommand, tv::cmYes));
    ClearEvent(event);
  }
}

std::uint16_t RunRenFileDialog(const std::string& currentName, bool pcName, std::string& newName) {
  auto dialog = std::make_unique<TRenFileDialog>(currentName, pcName);
  const std::uint16_t result = RunDialog(dialog);
  newName = dialog->NewName();
  return result;
}

}  // namespace ui
