// Drawing the window frame and answering the mouse on it.
#include "tv/Frame.h"

#include "tv/Palettes.h"
#include "tv/Window.h"

namespace tv {

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  EventMask |= evBroadcast;
}

TPalette TFrame::GetPalette() const { return pal::Frame; }

void TFrame::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging)) DrawView();
}

void TFrame::Draw() {
  auto* w = dynamic_cast<TWindow*>(Owner);
  bool active = (State & sfActive) != 0;
  bool dragging = (State & sfDragging) != 0;
  TAttr frameAttr = MapColor(active ? 3 : 1);
  TAttr titleAttr = MapColor(active ? 4 : 2);
  TAttr iconAttr = MapColor(5);
  // Active frames are double, passive and dragged ones single.
  bool dbl = active && !dragging;
  char32_t h = dbl ? U'═' : U'─', v = dbl ? U'║' : U'│';
  char32_t tl = dbl ? U'╔' : U'┌', tr = dbl ? U'╗' : U'┐';
  char32_t bl = dbl ? U'╚' : U'└', br = dbl ? U'╝' : U'┘';
  int width = Size.X;
  TDrawBuffer b;
  // Top line with title, icons and number.
  b.MoveChar(0, h, frameAttr, width);
  b.PutChar(0, tl);
  b.PutChar(width - 1, tr);
  int titleMax = width - 10;
  if (w != nullptr && titleMax > 0) {
    std::string t = w->GetTitle(titleMax);
    if (!t.empty()) {
      int len = std::min(TextWidth(t), titleMax) + 2;
      int x = std::max((width - len) / 2, 1);
      b.MoveChar(x, U' ', titleAttr, 1);
      b.MoveStr(x + 1, t, titleAttr, titleMax);
      b.MoveChar(x + len - 1, U' ', titleAttr, 1);
    }
    if (w->Number > 0 && w->Number < 10) {
      int x = (w->Flags & wfZoom) ? width - 7 : width - 3;
      b.MoveChar(x, static_cast<char32_t>('0' + w->Number), frameAttr, 1);
    }
    if (active && !dragging) {
      if (w->Flags & wfClose) b.MoveStr(2, "[■]", iconAttr);
      if (w->Flags & wfZoom) {
        bool zoomed = Owner->Owner != nullptr && w->Size == Owner->Owner->Size;
        b.MoveStr(width - 5, zoomed ? "[↕]" : "[↑]", iconAttr);
      }
    }
  }
  WriteLine(0, 0, width, 1, b);
  // Sides and inside.
  b.MoveChar(0, U' ', frameAttr, width);
  b.PutChar(0, v);
  b.PutChar(width - 1, v);
  WriteLine(0, 1, width, Size.Y - 2, b);
  // Bottom line with the resize corner.
  b.MoveChar(0, h, frameAttr, width);
  b.PutChar(0, bl);
  b.PutChar(width - 1, br);
  if (w != nullptr && active && !dragging && (w->Flags & wfGrow)) {
    b.MoveStr(width - 2, "─┘", iconAttr);
  }
  WriteLine(0, Size.Y - 1, width, 1, b);
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto* w = dynamic_cast<TWindow*>(Owner);
  if (w == nullptr || event.What != evMouseDown) return;
  TPoint p = MakeLocal(event.Mouse.Where);
  auto iconClicked = [&](int x0) {
    // The command fires when the button is released over the icon.
    TEvent e = event;
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {
    }
    TPoint q = MakeLocal(e.Mouse.Where);
    return e.What == evMouseUp && q.Y == 0 && q.X >= x0 && q.X < x0 + 3;
  };
  if (p.Y == 0) {
    if ((w->Flags & wfClose) && (State & sfActive) && p.X >= 2 && p.X <= 4) {
      if (iconClicked(2)) PutEvent(TEvent::Command(evCommand, cmClose, w));
      ClearEvent(event);
      return;
    }
    if ((w->Flags & wfZoom) && (State & sfActive) &&
        ((p.X >= Size.X - 5 && p.X <= Size.X - 3) || event.Mouse.DoubleClick)) {
      if (event.Mouse.DoubleClick || iconClicked(Size.X - 5))
        PutEvent(TEvent::Command(evCommand, cmZoom, w));
      ClearEvent(event);
      return;
    }
    if (w->Flags & wfMove) {
      TPoint mn, mx;
      w->SizeLimits(mn, mx);
      w->DragView(event, static_cast<std::uint8_t>(w->DragMode | dmDragMove),
                  w->Owner ? w->Owner->GetExtent() : TRect(), mn, mx);
    }
    ClearEvent(event);
  } else if (p.X >= Size.X - 2 && p.Y == Size.Y - 1 && (w->Flags & wfGrow)) {
    TPoint mn, mx;
    w->SizeLimits(mn, mx);
    w->DragView(event, static_cast<std::uint8_t>(w->DragMode | dmDragGrow),
                w->Owner ? w->Owner->GetExtent() : TRect(), mn, mx);
    ClearEvent(event);
  }
}

}  // namespace tv
