// Reading a disk's directory into a listing, with the free blocks and the disk name, from a
// drive or a D64 image. Loops in the directory chain end at the first repeated block; a link
// to a block outside the disk ends the walk without error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/DirEntry.h"
#include "model/Medium.h"

// Reads a D64 image or a drive (units 8 to 11). Returns nullptr (status 108 unless the
// device set one) when the medium cannot be opened, and an empty listing with the status set
// when its BAM cannot be read.
std::unique_ptr<TDirectory> ReadDirectory(const MediumRef& medium);
