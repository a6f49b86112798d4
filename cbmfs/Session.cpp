/*
 * Opens one device per disk operation inside a transfer critical section and closes it without
 * losing the operation's status. The file also sets 40-track geometry after ReadBAM and turns an
 * Esc press into the Aborted status.
 */
#include "cbmfs/Session.h"

#include "platform/Status.h"
#include "media/OpenMedium.h"
#include "media/OperationUI.h"

MediumSession::MediumSession(const MediumRef& medium, bool readOnly, std::uint8_t openFailure)
    : device_(OpenMedium(medium, readOnly ? 1 : 0)) {
  if (!device_) SetStatusIfClear(openFailure);
}

void MediumSession::Close() {
  if (device_) {
    const std::uint8_t kept = GetStatus();
    // The status is cleared so that a failure while closing can be seen. The kept status returns
    // only if closing left it at Ok.
    SetStatus(status::Ok);
    CloseMedium(device_);
    if (GetStatus() == status::Ok) SetStatus(kept);
  }
  critical_.Leave();
}

void ApplyTrack40Flags(TFloppy1541& device, std::uint16_t flags) {
  if ((flags & mflag::Tracks40) == 0) return;
  device.MaxTrack = 40;
  // The flags pick between the two extension values only when the BAM shows no extension of its
  // own.
  if (device.Track40Format == 0) device.Track40Format = (flags & mflag::SpeedDos40) ? 16 : 32;
}

bool EscapePressed() {
  if (!CurrentUI().EscPressed()) return false;
  SetStatus(status::Aborted);
  return true;
}
