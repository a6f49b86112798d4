// Choosing the road of a validation by the access method.
#include "platform/Status.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "media/DosCommand.h"
#include "media/Floppy1541.h"

bool ValidateDisk(std::uint8_t drive, std::uint16_t flags, std::vector<ValidationReport>& reports) {
  const int method = flags & mflag::MethodMask;
  // Method 2 goes straight to the repair form, with reports.
  if (method == 2) return ValidateBlocks(DriveMedium(drive, flags), false, reports);
  if (method == 1) {
    // The status is cleared so that the check after the "V" command sees only that command;
    // reports are left untouched.
    SetStatus(0);
    SendDosCommand(drive, "V");
    return GetStatus() == 0;
  }
  // Cleared here because the track reader route adds no reports.
  reports.clear();
  if (UsesTrackReader(DriveMedium(drive, flags))) return ValidateFast(drive, flags);
  return ValidateBlocks(DriveMedium(drive, flags), false, reports);
}
