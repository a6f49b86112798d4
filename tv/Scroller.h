// TScroller: a view onto something larger than itself. Delta is the top-left position shown,
// Limit the size of the whole; the scroll bars and the arrow keys move Delta. Descendants
// draw the part at Delta.
#pragma once

#include "tv/ScrollBar.h"

namespace tv {

class TScroller : public TView {
 public:
  TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

  TPoint Delta;
  TPoint Limit;
  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;

  void ScrollTo(int x, int y);
  void SetLimit(int x, int y);
  // Takes Delta from the scroll bars and redraws.
  virtual void ScrollDraw();
  void ChangeBounds(const TRect& bounds) override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  void SetState(std::uint16_t state, bool enable) override;
};

}  // namespace tv
