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
    SetStatus(status::Ok);
    CloseMedium(device_);
    if (GetStatus() == status::Ok) SetStatus(kept);
  }
  critical_.Leave();
}

bool EscapePressed() {
  if (!CurrentUI().EscPressed()) return false;
  SetStatus(status::Aborted);
  return true;
}
