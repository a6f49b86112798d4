// TDirEditDialog: the directory editor of a disk (drive or D64 image) or a T64 archive. The
// user moves entries (Shift+Up/Down), inserts separators (Ins), removes empty entries and
// separators (Del) and sorts all or the marked entries; Save writes the new order back, and
// nothing is written before. Files themselves are never touched.
#pragma once

#include <cstdint>
#include <string>

#include "model/Medium.h"
#include "tv/Window.h"
#include "ui/DirListViewer.h"

namespace ui {

enum : std::uint16_t {
  cmDirEntryUp = 3600, cmDirEntryDown = 3601, cmDirInsertSeparator = 3602,
  cmDirRemoveEntry = 3603, cmDirSort = 3604,
};

class TDirEditDialog : public tv::TDialog {
 public:
  // Reads the listing of the drive, the image or the tape archive. When it cannot be read the
  // window stays empty and the status says why.
  explicit TDirEditDialog(const MediumRef& medium);

  MediumRef Medium;  // Drive, Image or Tape
  TDirListViewer* List = nullptr;
  std::uint8_t DirTrack = 18;

  void HandleEvent(tv::TEvent& event) override;
  // How many entries the directory can hold.
  std::size_t Capacity() const { return capacity_; }

 private:
  void Move(int delta);
  void InsertSeparator();
  void RemoveFocused();
  void Sort();
  void Save();
  std::size_t capacity_ = 144;
};

}  // namespace ui
