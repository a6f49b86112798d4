// Where Speed 3 takes the routines of its own: drives of the 1541 family in their 1541 mode.
#include "bus/DetectDrive.h"
#include "cbmfs/FileOps.h"
#include "media/Floppy1541.h"

bool UsesTrackReader(const MediumRef& medium) {
  if (!medium.IsDrive() || (medium.flags & mflag::MethodMask) != 3) return false;
  if ((medium.flags & mflag::Mode1571Mask) == mflag::Native1571) return false;
  return DetectDrive(medium.unit) != drivetype::D1581;
}
