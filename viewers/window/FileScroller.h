// TFileScroller: the part of the viewer window that shows a view's lines. It draws the
// visible lines of its TFileLines from the scroll position; under a C64 mapping the line's
// C64 part is drawn in the glyphs of the mapping's character set (reversed screen codes with
// the colours swapped), everything else as PC characters. Lines are formatted only when they
// are shown; the view's index finds them.
#pragma once

#include <memory>

#include "tv/Scroller.h"
#include "viewers/FileLines.h"

namespace view {

class TFileScroller : public tv::TScroller {
 public:
  TFileScroller(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                std::unique_ptr<TFileLines> lines);

  TFileLines& Lines() { return *lines_; }
  // Switches the character mapping and redraws.
  void SetCharMode(int mode);

  void Draw() override;

 private:
  std::unique_ptr<TFileLines> lines_;
};

}  // namespace view
