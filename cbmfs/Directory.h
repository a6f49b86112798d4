// Reading a disk's directory into a listing, with the free blocks and the disk name, from a
// drive or a D64 image. Loops in the directory chain end at the first repeated block; a link
// to a block outside the disk ends the walk without error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/DirEntry.h"

// `drive` 0 reads the image at `imagePath`; 8 to 11 read the drive with that unit number.
// Returns nullptr (status 108 unless the device set one) when the medium cannot be opened,
// and an empty listing with the status set when its BAM cannot be read.
std::unique_ptr<TDirectory> ReadDirectory(std::uint8_t drive, std::uint16_t flags,
                                          const std::string& imagePath);
