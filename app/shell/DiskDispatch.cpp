// The commands that work on whole disks and on the drive itself.
#include "app/disk/DriveOperations.h"
#include "app/disk/ImageOperations.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"

namespace shell {

void TMainApp::RegisterDiskCommands() {
  RegisterCommand(cmDriveCommand, [] { disk::DriveCommand(); });
  RegisterCommand(cmFormatDrive, [this] { KeepTime(disk::FormatDrive()); });
  RegisterCommand(cmDiskToImage, [this] { KeepTime(disk::DiskToImage()); });
  RegisterCommand(cmImageToDisk, [this] { KeepTime(disk::ImageToDisk(Panels)); });
  RegisterCommand(cmCreateImage, [this] { KeepTime(disk::CreateImageFile()); });
  RegisterCommand(cmCreateTape, [this] { KeepTime(disk::CreateTapeFile()); });
  RegisterCommand(cmConfigure, [this] { Configure(); });
  RegisterCommand(cmMonitorDrive, [] { disk::MonitorDrive(); });
  RegisterCommand(cmMonitorImage, [this] { disk::MonitorImage(Panels); });
}

}  // namespace shell
