// The operations that talk to the drive as a whole: a DOS command typed by the user, the
// format, the disk monitor on the drive and on a disk image. Each shows what went wrong
// itself and leaves the status at 0 for the dispatcher.
#pragma once

#include "app/copy/Stopwatch.h"
#include "ui/PanelRegistry.h"

namespace disk {

// The DOS command dialog for the configured unit, then the drive's reply; the drive panel
// reads its disk again.
void DriveCommand();

// The format dialog for the configured unit; on "OK" from the drive the drive panel reads
// the new disk, any other reply is shown. The time is 0 once a drive answered (the format's
// duration is the drive's own), nothing when none did or the user cancelled.
OperationTime FormatDrive();

// The disk monitor on the configured drive; the fast methods need the drive alone on the bus.
void MonitorDrive();
// The disk monitor on the D64 image under the image panel's cursor.
void MonitorImage(ui::TPanels& panels);

}  // namespace disk
