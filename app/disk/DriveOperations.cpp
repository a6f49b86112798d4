// DriveCommand, FormatDrive, MonitorDrive and MonitorImage.
#include "app/disk/DriveOperations.h"

#include "bus/DetectDrive.h"
#include "config/Config.h"
#include "platform/Status.h"
#include "tv/Program.h"
#include "ui/CommandDialog.h"
#include "ui/DriveStatusBox.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"

namespace disk {

namespace {

constexpr std::uint16_t kDriveChanged = 2600;

// Whether a drive answers at `unit`; a unit nobody answers at leaves status 97.
bool DriveAnswers(std::uint8_t unit) {
  SetStatus(status::Ok);
  if (DetectDrive(unit) != drivetype::None) {
    SetStatus(status::Ok);
    return true;
  }
  if (GetStatus() == status::Ok || NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
  return false;
}

void ShowAndClear() {
  if (GetStatus() != status::Ok) ui::ShowError(GetStatus(), "");
  SetStatus(status::Ok);
}

}  // namespace

void DriveCommand() {
  const std::uint8_t unit = Config().Device;
  if (!DriveAnswers(unit)) {
    ShowAndClear();
    return;
  }
  if (tv::TProgram::Application == nullptr) return;
  tv::TProgram::Application->ExecuteDialog(std::make_unique<ui::TCommandDialog>(unit));
  ShowAndClear();
  ui::ShowDriveStatus(unit, "");
  ui::Broadcast(kDriveChanged, nullptr);
}

}  // namespace disk
