// TViewModeDialog: before a file is exported the user confirms or changes how: the view
// (hex dump, BASIC listing, text, disassembly or picture), the character mapping and the base
// name of the PC file (at most 8 characters). The export proposes; the dialog only shows the
// proposal and hands back the choice.
#pragma once

#include <string>

#include "tv/Cluster.h"
#include "tv/InputLine.h"
#include "tv/Window.h"

class TViewModeDialog : public tv::TDialog {
 public:
  // `view` 10 to 14 and `charMode` 1, 2, 3, 6 or 7 preset the buttons (other values the
  // first button); `description` names what the file was taken for.
  TViewModeDialog(const std::string& name, const std::string& description, int view,
                  int charMode);

  tv::TRadioButtons* Views = nullptr;
  tv::TRadioButtons* Mappings = nullptr;
  tv::TInputLine* NameLine = nullptr;

  int ChosenView() const;
  int ChosenMapping() const;
  // The typed name, upper-cased; "C64FILE" when nothing usable was typed.
  std::string BaseName() const;
};
