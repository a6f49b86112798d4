// Scroll bars: drawing, mouse (arrows, page, dragging the indicator) and keys when they get
// them as post-processing views.
#include "tv/ScrollBar.h"

#include "tv/Group.h"
#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  GrowMode = Vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

TPalette TScrollBar::GetPalette() const { return pal::ScrollBar; }

int TScrollBar::IndicatorPos() const {
  int len = Length();
  if (len <= 1 || MaxVal <= MinVal) return 1;
  long span = MaxVal - MinVal;
  return 1 + static_cast<int>((static_cast<long>(Value - MinVal) * (len - 1) + span / 2) / span);
}

void TScrollBar::Draw() {
  TDrawBuffer b;
  int len = Length() + 2;
  b.MoveChar(0, U'░', MapColor(1), len);
  b.MoveChar(0, Vertical() ? U'▲' : U'◄', MapColor(2), 1);
  b.MoveChar(len - 1, Vertical() ? U'▼' : U'►', MapColor(2), 1);
  if (MaxVal > MinVal)
    b.MoveChar(IndicatorPos(), U'■', MapColor(3), 1);
  else
    b.MoveChar(1, U'▒', MapColor(1), len - 2);
  if (Vertical()) {
    for (int y = 0; y < len; ++y) WriteBuf(0, y, 1, 1, b.Data() + y);
  } else {
    WriteLine(0, 0, len, 1, b);
  }
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  bool changed = value != Value;
  bool redraw = changed || min != MinVal || max != MaxVal;
  Value = value;
  MinVal = min;
  MaxVal = max;
  PgStep = pgStep;
  ArStep = arStep;
  if (redraw) DrawView();
  if (changed) ScrollDraw();
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evMouseDown) {
    Message(Owner, evBroadcast, cmScrollBarClicked, this);
    TEvent e = event;
    TPoint p = MakeLocal(e.Mouse.Where);
    int pos = Vertical() ? p.Y : p.X;
    int ind = IndicatorPos();
    if (pos == ind && MaxVal > MinVal) {
      // Drag the indicator.
      while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        TPoint q = MakeLocal(e.Mouse.Where);
        int at = std::clamp(Vertical() ? q.Y : q.X, 1, std::max(1, Length()));
        int len = std::max(1, Length() - 1);
        SetValue(MinVal + ((at - 1) * (MaxVal - MinVal) + len / 2) / len);
      }
    } else {
      // Arrows and page areas repeat while the button is held.
      do {
        TPoint q = MakeLocal(e.Mouse.Where);
        if (!GetExtent().Contains(q)) continue;
        int at = Vertical() ? q.Y : q.X;
        int step = at == 0 ? -ArStep
                   : at == Length() + 1 ? ArStep
                   : at < IndicatorPos() ? -PgStep
                   : at > IndicatorPos() ? PgStep : 0;
        SetValue(Value + step);
      } while (MouseEvent(e, evMouseAuto));
    }
    ClearEvent(event);
  } else if (event.What == evMouseWheel) {
    SetValue(Value + (event.Mouse.Wheel == mwUp ? -3 : 3) * ArStep);
    ClearEvent(event);
  } else if (event.What == evKeyDown && (State & sfVisible)) {
    int v = Value;
    switch (event.KeyDown.KeyCode) {
      case kbUp: if (Vertical()) v -= ArStep; break;
      case kbDown: if (Vertical()) v += ArStep; break;
      case kbLeft: if (!Vertical()) v -= ArStep; break;
      case kbRight: if (!Vertical()) v += ArStep; break;
      case kbPgUp: if (Vertical()) v -= PgStep; break;
      case kbPgDn: if (Vertical()) v += PgStep; break;
      case kbHome: if (!Vertical()) v = MinVal; break;
      case kbEnd: if (!Vertical()) v = MaxVal; break;
      case kbCtrlPgUp: if (Vertical()) v = MinVal; break;
      case kbCtrlPgDn: if (Vertical()) v = MaxVal; break;
      default: return;
    }
    if (v != Value) {
      SetValue(v);
      ClearEvent(event);
    }
  }
}

}  // namespace tv
