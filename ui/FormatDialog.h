// TFormatDialog: asks for the disk name and ID and formats the disk in the drive when the user
// confirms. Texts from the "FormatDlg" list. The shell runs it modally; after OK the status
// byte holds the format's result (0 when the drive took the work).
#pragma once

#include <cstdint>
#include <string>

#include "tv/InputLine.h"
#include "tv/Window.h"

namespace ui {

class TFormatDialog : public tv::TDialog {
 public:
  TFormatDialog(std::uint8_t unit, std::uint16_t driveMode);
  std::uint8_t Unit;
  std::uint16_t DriveMode;
  tv::TInputLine* NameLine = nullptr;
  void HandleEvent(tv::TEvent& event) override;
};

// The "NAME,ID" text the drive gets for what was typed: upper case, ID "00" when none is given.
std::string FormatNameAndId(const std::string& typed);

// Runs the dialog on the desktop; returns the command that closed it (cmOK after a format).
std::uint16_t RunFormatDialog(std::uint8_t unit, std::uint16_t driveMode);

}  // namespace ui
