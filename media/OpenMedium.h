// Opening a medium as a block device: a D64 image file, or a drive (units 8 to 11) on the
// serial bus. Returns nullptr when no usable device could be made, with
// the reason in the status byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/Floppy1541.h"
#include "model/Medium.h"

std::unique_ptr<TFloppy1541> OpenMedium(const MediumRef& medium, std::uint8_t readOnly);

// Closes a device, keeping any status its close sets, and releases it.
void CloseMedium(std::unique_ptr<TFloppy1541>& device);

// How drives on the bus are opened: by default OpenDrive (media/CmdFloppy.h), through the
// drive's DOS; tests may install another. An empty opener restores the default.
using DriveOpener = std::function<std::unique_ptr<TFloppy1541>(std::uint8_t drive,
                                                               std::uint16_t flags)>;
void InstallDriveOpener(DriveOpener opener);
