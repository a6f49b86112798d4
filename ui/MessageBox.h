// The program's message box and error box. Button labels (Yes, No, OK, Cancel; at most 7
// characters) and titles (warning, error, information, confirmation; at most 11) come from the
// "MessageBox" list of the resource file, error texts from its "Errors" list.
#pragma once

#include <cstdint>
#include <string>

#include "tv/FormatStr.h"
#include "tv/Geometry.h"

namespace ui {

enum : std::uint16_t {
  mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002, mfConfirmation = 0x0003,
  mfInsertInApp = 0x0080,
  mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400, mfCancelButton = 0x0800,
  mfYesNoCancel = 0x0B00, mfOKCancel = 0x0C00,
};

// A box 40 by 9 centred in the desktop (or the whole screen with mfInsertInApp). Returns the
// command that closed it: cmYes 12, cmNo 13, cmOK 10, cmCancel 11 (also for Esc). `params`
// are formatted into `text` with FormatStr; without params the text is shown as it is.
std::uint16_t MessageBox(const std::string& text, const tv::FormatArgs& params,
                         std::uint16_t options);
// The same in a given rectangle of the desktop (or of the screen).
std::uint16_t MessageBoxRect(const tv::TRect& r, const std::string& text,
                             const tv::FormatArgs& params, std::uint16_t options);

// Shows the text of a status code (the "Errors" list; text 109 and the number for a code
// without text) in an error box with an OK button, the prefix (a file name) above it. Keys
// typed ahead are thrown away first. The status itself is left alone.
void ShowError(std::uint16_t code, const std::string& prefix);

// The rectangle ShowError uses for a text, with or without a prefix.
tv::TRect ErrorBoxRect(const std::string& text, bool withPrefix, int screenHeight);

}  // namespace ui
