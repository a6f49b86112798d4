// List viewers and list boxes.
#include "tv/ListViewer.h"

#include "tv/Group.h"
#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
  Options |= ofFirstClick | ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
  if (VScrollBar != nullptr) {
    int pg = NumCols == 1 ? Size.Y - 1 : Size.Y * NumCols;
    VScrollBar->SetStep(pg, NumCols == 1 ? 1 : Size.Y);
  }
}

TPalette TListViewer::GetPalette() const { return pal::ListViewer; }

std::string TListViewer::GetText(int, int) { return {}; }

void TListViewer::SetRange(int range) {
  Range = range;
  if (Focused >= range) Focused = std::max(0, range - 1);
  if (VScrollBar != nullptr) {
    int pg = NumCols == 1 ? Size.Y - 1 : Size.Y * NumCols;
    VScrollBar->SetParams(Focused, 0, std::max(0, range - 1), pg, NumCols == 1 ? 1 : Size.Y);
  }
  FocusItemNum(Focused);
  DrawView();
}

void TListViewer::FocusItem(int item) {
  Focused = item;
  int page = Size.Y * NumCols;
  if (item < TopItem) {
    TopItem = NumCols == 1 ? item : item - item % Size.Y;
  } else if (item >= TopItem + page) {
    TopItem = NumCols == 1 ? item - Size.Y + 1 : item - item % Size.Y - (NumCols - 1) * Size.Y;
  }
  TopItem = std::max(0, TopItem);
  DrawView();
  if (VScrollBar != nullptr) VScrollBar->SetValue(item);
}

void TListViewer::FocusItemNum(int item) {
  if (Range <= 0) {
    Focused = 0;
    TopItem = 0;
    return;
  }
  item = std::clamp(item, 0, Range - 1);
  if (item != Focused || item < TopItem || item >= TopItem + Size.Y * NumCols) FocusItem(item);
}

void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  if (VScrollBar != nullptr)
    VScrollBar->SetStep(NumCols == 1 ? Size.Y - 1 : Size.Y * NumCols, NumCols == 1 ? 1 : Size.Y);
  FocusItemNum(Focused);
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive | sfFocused)) DrawView();
}

void TListViewer::DrawItem(TDrawBuffer& b, int x, int item, int width, TAttr color) {
  b.MoveStr(x, GetText(item, width), color, width);
}

void TListViewer::Draw() {
  bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
  TAttr normal = MapColor(active ? 1 : 2);
  TAttr focusedAttr = MapColor(3);
  TAttr selectedAttr = MapColor(4);
  TAttr divider = MapColor(5);
  int colWidth = Size.X / NumCols + 1;
  TDrawBuffer b;
  for (int row = 0; row < Size.Y; ++row) {
    for (int col = 0; col < NumCols; ++col) {
      int item = TopItem + col * Size.Y + row;
      int x = col * colWidth;
      int w = col == NumCols - 1 ? Size.X - x : colWidth - 1;
      TAttr color = normal;
      if (item < Range) {
        if (active && item == Focused) {
          color = focusedAttr;
        } else if (IsSelected(item)) {
          color = selectedAttr;
        }
      }
      b.MoveChar(x, U' ', color, w);
      if (item < Range) DrawItem(b, x + 1, item, w - 1, color);
      if (col < NumCols - 1) b.MoveChar(x + w, U'│', divider, 1);
    }
    WriteLine(0, row, Size.X, 1, b);
  }
}

int TListViewer::ItemAt(TPoint p) const {
  int colWidth = Size.X / NumCols + 1;
  return TopItem + (p.X / colWidth) * Size.Y + p.Y;
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.What == evMouseDown) {
    TEvent e = event;
    int item = Focused;
    do {
      TPoint p = MakeLocal(e.Mouse.Where);
      if (GetExtent().Contains(p)) {
        item = ItemAt(p);
      } else if (NumCols == 1 && p.Y < 0) {
        item = Focused - 1;  // dragging above or below scrolls
      } else if (NumCols == 1 && p.Y >= Size.Y) {
        item = Focused + 1;
      }
      if (item < Range) FocusItemNum(item);
    } while (!e.Mouse.DoubleClick && MouseEvent(e, evMouseMove | evMouseAuto));
    if (event.Mouse.DoubleClick && Range > 0 && ItemAt(MakeLocal(event.Mouse.Where)) < Range)
      SelectItem(Focused);
    ClearEvent(event);
  } else if (event.What == evMouseWheel) {
    FocusItemNum(Focused + (event.Mouse.Wheel == mwUp ? -3 : 3));
    ClearEvent(event);
  } else if (event.What == evKeyDown) {
    if (event.KeyDown.CharCode() == ' ' && Focused < Range) {
      SelectItem(Focused);
      ClearEvent(event);
      return;
    }
    int page = NumCols == 1 ? Size.Y : Size.Y * NumCols;
    int item;
    switch (event.KeyDown.KeyCode) {
      case kbUp: item = Focused - 1; break;
      case kbDown: item = Focused + 1; break;
      case kbRight: if (NumCols == 1) return; item = Focused + Size.Y; break;
      case kbLeft: if (NumCols == 1) return; item = Focused - Size.Y; break;
      case kbPgUp: item = Focused - page; break;
      case kbPgDn: item = Focused + page; break;
      case kbHome: item = TopItem; break;
      case kbEnd: item = TopItem + page - 1; break;
      case kbCtrlPgUp: item = 0; break;
      case kbCtrlPgDn: item = Range - 1; break;
      default: return;
    }
    FocusItemNum(item);
    ClearEvent(event);
  } else if (event.What == evBroadcast && (Options & ofSelectable)) {
    if (event.Message.Command == cmScrollBarClicked &&
        (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
      Focus();
    } else if (event.Message.Command == cmScrollBarChanged && VScrollBar != nullptr &&
               event.Message.InfoPtr == VScrollBar) {
      if (VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
    }
  }
}

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {}

void TListBox::NewList(std::vector<std::string> items) {
  items_ = std::move(items);
  Focused = 0;
  TopItem = 0;
  SetRange(static_cast<int>(items_.size()));
  if (Range > 0) FocusItem(0);
}

std::string TListBox::GetText(int item, int) {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)];
}

}  // namespace tv
