// The scroller.
#include "tv/Scroller.h"

#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
  Options |= ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
}

TPalette TScroller::GetPalette() const { return pal::Scroller; }

void TScroller::ScrollDraw() {
  TPoint d{HScrollBar ? HScrollBar->Value : Delta.X, VScrollBar ? VScrollBar->Value : Delta.Y};
  if (d != Delta) {
    Delta = d;
    DrawView();
  }
}

void TScroller::ScrollTo(int x, int y) {
  x = std::clamp(x, 0, std::max(0, Limit.X - Size.X));
  y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
  if (HScrollBar) HScrollBar->SetValue(x);
  if (VScrollBar) VScrollBar->SetValue(y);
  if (Delta != TPoint{x, y}) {
    Delta = {x, y};
    DrawView();
  }
}

void TScroller::SetLimit(int x, int y) {
  Limit = {x, y};
  if (HScrollBar)
    HScrollBar->SetParams(HScrollBar->Value, 0, std::max(0, x - Size.X), Size.X - 1, 1);
  if (VScrollBar)
    VScrollBar->SetParams(VScrollBar->Value, 0, std::max(0, y - Size.Y), Size.Y - 1, 1);
  ScrollTo(Delta.X, Delta.Y);
}

void TScroller::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  SetLimit(Limit.X, Limit.Y);
}

void TScroller::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfSelected)) {
    for (TScrollBar* b : {HScrollBar, VScrollBar})
      if (b != nullptr) {
        if (GetState(sfActive | sfSelected))
          b->Show();
        else
          b->Hide();
      }
  }
}

void TScroller::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged &&
      (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
    ScrollDraw();
  } else if (event.What == evMouseWheel) {
    ScrollTo(Delta.X, Delta.Y + (event.Mouse.Wheel == mwUp ? -3 : 3));
    ClearEvent(event);
  } else if (event.What == evKeyDown && (State & sfFocused)) {
    TPoint d = Delta;
    switch (event.KeyDown.KeyCode) {
      case kbUp: --d.Y; break;
      case kbDown: ++d.Y; break;
      case kbLeft: --d.X; break;
      case kbRight: ++d.X; break;
      case kbPgUp: d.Y -= Size.Y - 1; break;
      case kbPgDn: d.Y += Size.Y - 1; break;
      case kbHome: d.X = 0; break;
      case kbEnd: d.X = Limit.X - Size.X; break;
      case kbCtrlPgUp: d.Y = 0; break;
      case kbCtrlPgDn: d.Y = Limit.Y - Size.Y; break;
      default: return;
    }
    ScrollTo(d.X, d.Y);
    ClearEvent(event);
  }
}

}  // namespace tv
