#include "media/OpenMedium.h"

#include "platform/Status.h"
#include "media/CmdFloppy.h"
#include "media/D64Image.h"

namespace {
DriveOpener& InstalledDriveOpener() {
  static DriveOpener opener = OpenDrive;
  return opener;
}
}  // namespace

void InstallDriveOpener(DriveOpener opener) {
  InstalledDriveOpener() = opener ? std::move(opener) : DriveOpener(OpenDrive);
}

std::unique_ptr<TFloppy1541> OpenMedium(const MediumRef& medium, std::uint8_t readOnly) {
  SetStatus(status::Ok);
  std::unique_ptr<TFloppy1541> device;
  if (!medium.IsDrive()) {
    device = std::make_unique<TD64Image>(medium.path, medium.flags, readOnly);
  } else if (InstalledDriveOpener()) {
    device = InstalledDriveOpener()(medium.unit, medium.flags);
  } else {
    SetStatus(status::NoDrive);
  }
  if (!device) return nullptr;
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  if (device->DriveType == 0 || GetStatus() != status::Ok) {
    const std::uint8_t kept = GetStatus();
    device->Done();
    device.reset();
    SetStatus(kept != status::Ok ? kept : status::NoDrive);
    return nullptr;
  }
  return device;
}

void CloseMedium(std::unique_ptr<TFloppy1541>& device) {
  if (!device) return;
  device->Done();
  device.reset();
}
