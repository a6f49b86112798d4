// TRenMediaDialog: new names for a medium. For a disk image or tape archive
// it asks for the container's file name (without extension) and the disk or tape name; for
// the disk in the drive only the disk name. Enter in the file name field moves on,
// Enter in the medium name field confirms. Texts from the "RenMediaBox" list.
#pragma once

#include <cstdint>
#include <string>

#include "model/Medium.h"
#include "tv/Window.h"
#include "ui/NotifyInputLine.h"

namespace ui {

constexpr std::uint16_t cmMediaFileEnter = 3100;
constexpr std::uint16_t cmMediaNameEnter = 3101;

class TRenMediaDialog : public tv::TDialog {
 public:
  // `fileName`: the host name of the container without extension (unused for kind 1);
  // `mediumName`: the disk or tape name as stored (C64 bytes).
  TRenMediaDialog(MediumKind kind, const std::string& fileName, const std::string& mediumName);
  TNotifyInputLine* FileLine = nullptr;  // nullptr for the drive
  TNotifyInputLine* NameLine = nullptr;
  std::string NewFileName() const;
  // The typed medium name as C64 bytes.
  std::string NewMediumName() const;
  void HandleEvent(tv::TEvent& event) override;
};

// Container file names in the dialog: host names are not 8.3 names here.
constexpr int kContainerNameLength = 64;

}  // namespace ui
