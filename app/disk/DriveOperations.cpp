// DriveCommand, FormatDrive, MonitorDrive and MonitorImage.
#include "app/disk/DriveOperations.h"

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "config/Config.h"
#include "diskmon/DiskMonitor.h"
#include "platform/Critical.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "tv/Program.h"
#include "ui/CommandDialog.h"
#include "ui/DriveStatusBox.h"
#include "ui/FormatDialog.h"
#include "ui/ImagePanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"

namespace disk {

namespace {

// Sent whenever the disk in the drive may have changed, so the drive panel reads it again.
constexpr std::uint16_t kDriveChanged = 2600;

// Whether a drive answers at `unit`; a unit nobody answers at leaves status 97.
bool DriveAnswers(std::uint8_t unit) {
  SetStatus(status::Ok);
  if (DetectDrive(unit) != drivetype::None) {
    SetStatus(status::Ok);
    return true;
  }
  // Only an Ok status or one NoDriveAtUnit accepts becomes NoDrive; other detection errors stay
  // for ShowAndClear.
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
  // Without an application, the command stops before the dialog, the status box and the broadcast.
  if (tv::TProgram::Application == nullptr) return;
  tv::TProgram::Application->ExecuteDialog(std::make_unique<ui::TCommandDialog>(unit));
  ShowAndClear();
  // The drive's status is shown after every command dialog, then the drive panel rereads.
  ui::ShowDriveStatus(unit, "");
  ui::Broadcast(kDriveChanged, nullptr);
}

namespace {

// The drive mode word of the disk monitor and the format.
std::uint16_t MonitorFlags() {
  // Speed, the Mode1571 bit and Track40Mode are combined into one word for the monitor and the
  // format dialog.
  const TConfig& c = Config();
  return static_cast<std::uint16_t>(c.Speed | static_cast<std::uint16_t>(c.Mode1571) |
                                    c.Track40Mode);
}

// Runs the monitor when its medium opened; it said itself why when not.
bool RunMonitor(std::unique_ptr<diskmon::TDiskMonitor> monitor) {
  // An unopened monitor, or no application, gives false and the monitor is dropped.
  if (!monitor->Opened() || tv::TProgram::Application == nullptr) return false;
  tv::TProgram::Application->ExecuteDialog(std::move(monitor));
  return true;
}

}  // namespace

OperationTime FormatDrive() {
  const std::uint8_t unit = Config().Device;
  if (!DriveAnswers(unit)) {
    ShowAndClear();
    return {};
  }
  // Cancel leaves the disk alone and says nothing.
  if (ui::RunFormatDialog(unit, MonitorFlags()) != tv::cmOK) {
    SetStatus(status::Ok);
    return {};
  }
  // The format dialog's own status is shown before the drive's reply is read.
  ShowAndClear();
  std::string reply;
  {
    // The critical section covers only the status read; it ends at the closing brace.
    platform::TransferCritical critical;
    BusReadStatus(unit, reply);
  }
  // A reply whose characters 4 and 5 are 'O' and 'K', as in "00, OK,00,00", only refreshes the
  // drive panel; any other reply is shown.
  if (GetStatus() != status::Ok && GetStatus() != status::EndOfData) {
    ShowAndClear();
  } else if (reply.size() >= 6 && reply[4] == 'O' && reply[5] == 'K') {
    ui::Broadcast(kDriveChanged, nullptr);
  } else {
    ui::ShowDriveStatus(unit, reply);
  }
  SetStatus(status::Ok);
  // 0 even when the drive replied with an error, since a drive answered.
  return OperationTime{0};
}

void MonitorDrive() {
  const TConfig& c = Config();
  if (!DriveAnswers(c.Device)) {
    ShowAndClear();
    return;
  }
  if (c.Speed == 2 || c.Speed == 3) {
    // The drive routines take the bus for themselves: no other drive may listen.
    bool alone = true;
    // Units 8 to 11 other than the configured one are probed; each drive found adds one error box,
    // and any drive found stops the monitor.
    for (std::uint8_t unit = 8; unit <= 11; ++unit) {
      if (unit == c.Device) continue;
      SetStatus(status::Ok);
      if (DetectDrive(unit) != drivetype::None) {
        alone = false;
        ui::ShowError(status::NoFastTransfer, "");
      }
    }
    SetStatus(status::Ok);
    if (!alone) return;
  }
  SetStatus(status::Ok);
  // The drive panel rereads only when the monitor opened and ran.
  if (RunMonitor(std::make_unique<diskmon::TDiskMonitor>(c.Device, MonitorFlags(), "")))
    ui::Broadcast(kDriveChanged, nullptr);
  SetStatus(status::Ok);
}

void MonitorImage(ui::TPanels& panels) {
  auto* panel = dynamic_cast<ui::TImagePanel*>(panels.Get(MediumKind::Image));
  if (panel == nullptr || !panel->ImageFocused()) return;
  SetStatus(status::Ok);
  // Unit 0 with the container's path makes the monitor work on the image file.
  RunMonitor(std::make_unique<diskmon::TDiskMonitor>(0, MonitorFlags(), panel->ContainerPath()));
  SetStatus(status::Ok);
}

}  // namespace disk
