// Writing a disk's directory back in a new order (the directory editor, kelptool sort). The
// files are not touched: every entry keeps the 32 bytes of its old slot (type byte, lock and
// unclosed flags, REL and GEOS bytes as they were); only new separators are made. The new
// chain takes the old directory's blocks first and further free blocks of the directory
// track; when it would not fit there, or when the listing no longer matches the disk,
// nothing is written.
#pragma once

#include <cstdint>
#include <string>

#include "model/DirEntry.h"
#include "model/Medium.h"

// Returns false with the status set (102 when the directory track is full or the listing is
// out of date; the device's own status otherwise).
bool WriteDirectoryOrder(const MediumRef& medium, const TDirCollection& entries);
