// The list of unreadable blocks after a whole disk or a single file was read from a drive:
// one line per block whose error code is above 1 (the D64 error-byte coding), with its
// place (track and sector of a disk, or the block's number within a file) and what went
// wrong, in a dialog sized to the lines.
#pragma once

#include <string>
#include <vector>

#include "model/BlockBuf.h"

namespace ui {

enum class ReadErrorKind { Disk = 2, File = 4 };

// The lines the dialog shows; for a disk the blocks are walked over 35 tracks (40 with
// `tracks40`), and the walk ends at the last block of the disk.
std::vector<std::string> ReadErrorLines(ReadErrorKind kind, const TBlockBuf* list, bool tracks40);

// Shows the dialog when there are lines; false when every block read well.
bool ShowReadErrors(ReadErrorKind kind, const TBlockBuf* list, bool tracks40);

}  // namespace ui
