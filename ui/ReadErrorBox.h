// The question put to the user when a block will not read during a whole-disk copy: skip the
// block (its error code is kept), read it again, or give up. Texts from the "ReadErrorBox"
// list and the main strings of the resource file.
#pragma once

#include <cstdint>

#include "cbmfs/DiskCopy.h"

namespace ui {

// Returns readerror::Skip (13), Retry (12) or Abort (11); Esc and a closed box abort.
std::uint16_t ShowReadErrorBox(const ReadErrorDetail& detail);

}  // namespace ui
