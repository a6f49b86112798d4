// The format dialog.
#include "ui/FormatDialog.h"

#include "cbmfs/FormatDisk.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/NameInput.h"
#include "ui/RunDialog.h"

namespace ui {

TFormatDialog::TFormatDialog(std::uint8_t unit, std::uint16_t driveMode)
    : TDialog(tv::TRect(25, 8, 55, 15), ""), Unit(unit), DriveMode(driveMode) {
  auto texts = AppStrings("FormatDlg");
  Title = texts->Get(1);
  Options |= tv::ofCentered;
  // 16 characters of name, a comma and the ID, with room to spare as the drive allows.
  NameLine = Insert(std::make_unique<tv::TInputLine>(tv::TRect(3, 2, 26, 3), 21,
                                                     C64NameValidator("")));
  Insert(std::make_unique<tv::TLabel>(tv::TRect(3, 1, 26, 2), texts->Get(2), NameLine));
  Insert(std::make_unique<tv::TButton>(tv::TRect(2, 4, 14, 6), texts->Get(3), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(15, 4, 27, 6), texts->Get(4), tv::cmCancel,
                                       tv::bfNormal));
  SelectNext(false);
}

std::string FormatNameAndId(const std::string& typed) {
  std::string text = typed;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (text.find(',') == std::string::npos) text += ",00";
  return text;
}

void TFormatDialog::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evCommand && event.Message.Command == tv::cmOK && (State & tv::sfModal))
    FormatDisk(Unit, DriveMode, FormatNameAndId(NameLine->Data()));
  TDialog::HandleEvent(event);
}

std::uint16_t RunFormatDialog(std::uint8_t unit, std::uint16_t driveMode) {
  auto dialog = std::make_unique<TFormatDialog>(unit, driveMode);
  return RunDialog(dialog);
}

}  // namespace ui
