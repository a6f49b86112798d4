#include "cbmfs/FormatDisk.h"

#include "bus/DetectDrive.h"
#include "platform/Status.h"
#include "media/DosCommand.h"
#include "media/Floppy1541.h"
#include "platform/Critical.h"

void FormatDisk(std::uint8_t drive, std::uint16_t flags, const std::string& nameAndId) {
  platform::TransferCritical critical;
  const std::string text = nameAndId.find(',') == std::string::npos ? nameAndId + ",00" : nameAndId;
  SetStatus(0);
  const std::uint16_t type = DetectDrive(drive);
  if (type == drivetype::None) {
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return;
  }
  SetStatus(0);
  const int tracks = (flags & mflag::Tracks40) ? 40 : 35;
  if (type == drivetype::D1581) {
    SendDosCommand(drive, "N:" + text);
    return;
  }
  const bool doubleSided = (flags & mflag::Mode1571Mask) == mflag::Native1571;
  if ((type == drivetype::D1570 && tracks == 35) || (type == drivetype::D1571 && doubleSided)) {
    SendDosCommand(drive, kMode1571On);
    // The drive's DOS takes the name after a colon; without one it refuses the command.
    if (GetStatus() == 0) SendDosCommand(drive, "N:" + text);
    if (GetStatus() == 0) SendDosCommand(drive, kMode1571Off);
    return;
  }
  SetStatus(status::NoFastTransfer);  // the 1541 format routine runs inside the drive
}
