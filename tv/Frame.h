// TFrame: the border of a window with its title, close and zoom icons and number. It fills
// the window's inside too, so a window is opaque. Mouse on the frame moves, resizes, closes
// and zooms its window.
#pragma once

#include "tv/View.h"

namespace tv {

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
};

}  // namespace tv
