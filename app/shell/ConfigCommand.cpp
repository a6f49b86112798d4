// The configuration command: the dialog, then what the changed settings mean for the screen,
// the drive panel, the drive's 1571 mode and the catalogue's order.
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "cbmfs/FormatDisk.h"
#include "model/FileList.h"
#include "platform/Status.h"
#include "tv/Desktop.h"
#include "tv/Window.h"
#include "ui/ConfigDialog.h"
#include "ui/Panel.h"

namespace shell {

namespace {
constexpr int kSpecRows = 25;
constexpr std::uint16_t kAllRows = 0x100;
}  // namespace

void TMainApp::ApplyScreenMode() {
  SetRowLimit((config_.ScreenMode & kAllRows) != 0 ? 0 : kSpecRows);
}

void TMainApp::Configure() {
  const std::uint8_t device = config_.Device;
  const std::uint8_t sortList = config_.SortList;
  const std::uint8_t fullWidth = config_.FullWidth;
  ExecuteDialog(std::make_unique<ui::TConfigDialog>(config_));
  ApplyScreenMode();
  if (config_.FullWidth != fullWidth) Redraw();  // the panels lay themselves out anew
  if (config_.Device != device && config_.DriveType != drivetype::None)
    ui::Broadcast(cmDriveChanged, nullptr);
  RebuildMenuBar();
  if (config_.DriveType == drivetype::None) {
    tv::TWindow* drivePanel = Panel(MediumKind::Drive);
    if (drivePanel != nullptr && DeskTop != nullptr) DeskTop->Destroy(drivePanel);
  } else if (config_.DriveType == drivetype::D1571) {
    BusCommand(config_.Device, config_.Mode1571 != 0 ? kMode1571On : kMode1571Off);
  }
  if (config_.SortList != sortList) {
    // The catalogue is kept in its order: sort it now.
    if (auto list = TFileList::Init(config_.ListName, config_.SortList)) list->Done();
  }
  SetStatus(status::Ok);
}

}  // namespace shell
