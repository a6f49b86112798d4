// TFrameText: a one-line text drawn in a window's frame (the info line in the bottom frame
// line, the drive number in the top one), in the colour the frame has at the moment.
#pragma once

#include <string>

#include "tv/View.h"

namespace ui {

class TFrameText : public tv::TView {
 public:
  TFrameText(const tv::TRect& bounds, std::string text);
  std::string Text;
  // Entry of the owner's palette: 1 passive frame, 2 active frame, 3 frame icons (dragging).
  char PaletteEntry = 2;
  void SetText(std::string text);
  void Draw() override;
  tv::TPalette GetPalette() const override { return {&PaletteEntry, 1}; }
};

}  // namespace ui
