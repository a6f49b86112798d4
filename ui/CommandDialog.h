// The drive command dialog: one line of text, sent on OK as a DOS command to the drive's
// command channel (upper-cased, zero-terminated), after which the dialog waits until the
// drive takes commands again. The drive's answer stays on its error channel for the caller.
#pragma once

#include <cstdint>
#include <string>

#include "tv/InputLine.h"
#include "tv/Window.h"

namespace ui {

class TCommandDialog : public tv::TDialog {
 public:
  explicit TCommandDialog(std::uint8_t unit);

  std::uint8_t Unit;
  tv::TInputLine* Input = nullptr;

  void HandleEvent(tv::TEvent& event) override;
};

// ASCII letters to upper case, every other byte as it is.
std::string UpperAscii(const std::string& text);

// Sends `command` to the drive and waits (a bounded number of polls) until it answers again;
// nothing is sent for an empty text. Runs inside the critical section, whatever KeyOff says.
void SendDriveCommand(std::uint8_t unit, const std::string& command);

}  // namespace ui
