// Whole images: read every block of a D64 image into a disk list, write a disk list out as
// a D64 file (optionally with the error-byte area), and wipe the unused bytes of an image.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockBuf.h"

// Every block in track-and-sector order; reading stops at the first block that fails.
// nullptr with the status set when the image cannot be opened.
TBlockList ReadImage(const std::string& path);

// Writes the blocks of `disk` (and with `includeErrors` one error byte per block) to a new
// file at `path`, through a temporary file renamed over the target. False with the status set
// (100 write-protected, 102 other failures).
bool WriteImage(const std::string& path, const TBlockBuf* disk, bool includeErrors);

// Overwrites every free block with zeros and zeroes the bytes after the end of each file's
// last block; the BAM stays as it is.
bool WipeImage(const std::string& path, std::uint16_t flags);
