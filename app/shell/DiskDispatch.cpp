// The commands that work on whole disks and on the drive itself.
#include "app/disk/DriveOperations.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"

namespace shell {

void TMainApp::RegisterDiskCommands() {
  RegisterCommand(cmDriveCommand, [] { disk::DriveCommand(); });
}

}  // namespace shell
