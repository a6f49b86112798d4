// TUndeleteDialog: the window that lists the scratched files of a disk (in the drive or a D64
// image) and restores the marked ones (or the focused one) with Restore. A file whose chain
// holds another number of blocks than its entry says is restored only after a question; one
// that cannot be restored is named in an error box, and the others go on.
#pragma once

#include <cstdint>
#include <string>

#include "model/Medium.h"
#include "tv/Window.h"
#include "ui/DirListViewer.h"

namespace ui {

class TUndeleteDialog : public tv::TDialog {
 public:
  // Reads the listing of the drive or image. When the medium cannot be read the window
  // stays empty and the status says why.
  explicit TUndeleteDialog(const MediumRef& medium);

  MediumRef Medium;  // unit and drive mode word, or the image path
  TDirListViewer* List = nullptr;

  void HandleEvent(tv::TEvent& event) override;

 private:
  void Undelete();
};

// The size question: true when the user restores `name` with `counted` blocks.
bool AskRestoreCount(const std::string& name, int counted, int entryBlocks);

}  // namespace ui
