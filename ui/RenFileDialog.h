// TRenFileDialog: asks for the new name of one file. Yes renames, No skips the file, Cancel
// ends the renaming of the selection; Enter in the name field acts like Yes. Texts from the
// "RenFileBox" list. C64 names take up to 16 printable characters; PC names up to 64, never
// "/", "." or "..".
#pragma once

#include <cstdint>
#include <string>

#include "tv/Window.h"
#include "ui/NotifyInputLine.h"

namespace ui {

constexpr std::uint16_t cmRenameEnter = 2700;

class TRenFileDialog : public tv::TDialog {
 public:
  // `currentName`: PETSCII bytes for a C64 name, UTF-8 for a PC name.
  TRenFileDialog(const std::string& currentName, bool pcName);
  TNotifyInputLine* NameLine = nullptr;
  // The typed name in the form of the current one (bytes for C64 names).
  std::string NewName() const;
  void HandleEvent(tv::TEvent& event) override;

 private:
  bool pcName_;
};

// Runs the dialog; `newName` receives the typed name. Returns cmYes, cmNo or cmCancel.
std::uint16_t RunRenFileDialog(const std::string& currentName, bool pcName, std::string& newName);

}  // namespace ui
