// The drive command dialog.
#include "ui/CommandDialog.h"

#include "bus/Bus.h"
#include "media/DosCommand.h"
#include "platform/Critical.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Keys.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/Strings.h"

namespace ui {

namespace {
constexpr int kMaxCommand = 80;
// A drive that no longer answers after the command is given up after this many polls of
// its command channel (about 55 ms each); a full format answers well within it.
constexpr int kMaxPolls = 2000;
}  // namespace

std::string UpperAscii(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

void SendDriveCommand(std::uint8_t unit, const std::string& command) {
  platform::EnterCritical();
  if (!command.empty()) {
    BusCommand(unit, command + '\0');
    SetStatus(0);
    WaitForDrive(unit, kMaxPolls);
  }
  platform::LeaveCritical();
}

TCommandDialog::TCommandDialog(std::uint8_t unit)
    : tv::TDialog(tv::TRect(20, 8, 60, 15), AppStrings("CommandDlg")->Get(1)), Unit(unit) {
  auto texts = AppStrings("CommandDlg");
  Options |= tv::ofCentered;
  auto input = std::make_unique<tv::TInputLine>(tv::TRect(2, 2, 38, 3), kMaxCommand);
  Input = input.get();
  Insert(std::make_unique<tv::TLabel>(tv::TRect(1, 1, 37, 2), texts->Get(3), Input));
  Insert(std::move(input));
  Insert(std::make_unique<tv::TButton>(tv::TRect(12, 4, 24, 6), texts->Get(2), tv::cmOK,
                                       tv::bfNormal));
  Insert(std::make_unique<tv::TButton>(tv::TRect(26, 4, 38, 6), MainString(1222), tv::cmCancel,
                                       tv::bfNormal));
  Input->Select();
}

void TCommandDialog::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evKeyDown && event.KeyDown.KeyCode == tv::kbEnter) {
    ClearEvent(event);
    event = tv::TEvent::Command(tv::evCommand, tv::cmOK, Input);
  }
  if (event.What == tv::evCommand && event.Message.Command == tv::cmOK) {
    SendDriveCommand(Unit, UpperAscii(Input->Data()));
  }
  tv::TDialog::HandleEvent(event);
}

}  // namespace ui
