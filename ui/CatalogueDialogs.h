// The two dialogs of the file list catalogue: which files of a panel go into it (all, the
// marked ones, or none), and the name under which a medium is recorded.
#pragma once

#include <cstdint>
#include <string>

#include "tv/InputLine.h"
#include "tv/Window.h"

namespace ui {

// Returns cmNo (13) for every entry of the listing, cmYes (12) for the selection, cmCancel.
std::uint16_t RunListMessageBox();

// The medium name line: preset to the listing's header; Enter in it is OK.
class TAddMediaDialog : public tv::TDialog {
 public:
  TAddMediaDialog(const std::string& mediumName, const std::string& header);
  tv::TInputLine* Name = nullptr;
  void HandleEvent(tv::TEvent& event) override;
};

}  // namespace ui
