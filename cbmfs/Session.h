// The frame every disk operation runs in: the transfer critical section when "KeyOff" is
// set, one block device opened for the operation, and the rule that closing the device
// keeps the status of the work unless closing itself fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/Floppy1541.h"
#include "model/Medium.h"
#include "platform/Critical.h"

class MediumSession {
 public:
  // Opens the drive or image; when that fails and no status is set, `openFailure` becomes
  // the status.
  MediumSession(const MediumRef& medium, bool readOnly, std::uint8_t openFailure);
  ~MediumSession() { Close(); }
  MediumSession(const MediumSession&) = delete;
  MediumSession& operator=(const MediumSession&) = delete;

  bool Ok() const { return device_ != nullptr; }
  TFloppy1541& Device() { return *device_; }
  TFloppy1541* operator->() { return device_.get(); }

  // Closes the device; the status of the work survives unless closing sets another.
  void Close();

 private:
  platform::TransferCritical critical_;
  std::unique_ptr<TFloppy1541> device_;
};

// After ReadBAM: a disk opened with the 40-track flag has 40 tracks, in the extension the
// flags name when its BAM shows none yet.
void ApplyTrack40Flags(TFloppy1541& device, std::uint16_t flags);

// Polls the Esc key between blocks; a press sets status 106.
bool EscapePressed();
