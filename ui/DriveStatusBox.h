// The drive's status box: the reply of the drive's error channel (or a given text) in an
// information box sized to it, after checking that the cable's port answers at all.
#pragma once

#include <cstdint>
#include <string>

#include "tv/Geometry.h"

namespace ui {

// With an empty text, reads the drive's reply at `device` (inside the critical section when the
// settings ask for it; a failed read shows what came before the failure) and shows it; a
// port that does not answer shows error 97 instead. The status is left at 0.
void ShowDriveStatus(std::uint8_t device, const std::string& text);

// Where the box for a text stands: width text + 6 (at least 24), height 7, near the middle.
tv::TRect DriveStatusRect(const std::string& text, int screenHeight);

}  // namespace ui
