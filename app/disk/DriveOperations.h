// The operations that talk to the drive as a whole: a DOS command typed by the user, the
// format, the disk monitor on the drive and on a disk image. Each shows what went wrong
// itself and leaves the status at 0 for the dispatcher.
#pragma once

#include "ui/PanelKinds.h"

namespace disk {

// The DOS command dialog for the configured unit, then the drive's reply; the drive panel
// reads its disk again.
void DriveCommand();

}  // namespace disk
