// The BAM and header of a disk as a whole: an empty BAM, a complete empty disk built in
// memory, and a new disk name.
#pragma once

#include <cstdint>
#include <string>

#include "media/Floppy1541.h"
#include "model/BlockBuf.h"
#include "model/Medium.h"

// Turns the device's loaded BAM into that of an empty disk (1541/1570 and 1581 forms; a
// 1571 BAM is left as it is).
void InitBAM(TFloppy1541& device);

// Every block of an empty 35-track disk (40 when `flags` has 0x40) in track-and-sector order,
// with the BAM, the name and the ID in 18/0 and an empty directory in 18/1. Name and ID are
// stored as given.
TBlockList BuildEmptyImage(const std::string& name, const std::string& id, std::uint16_t flags);

// Gives the disk in a drive (8 to 11) or the image at `imagePath` (drive 0) a new name,
// upper-cased and padded to 16 characters; the ID stays. False with the status set on failure.
bool RenameDisk(const MediumRef& medium, const std::string& newName);
