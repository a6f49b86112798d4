// Radio buttons and check boxes.
#include "tv/Cluster.h"

#include <cctype>

#include "tv/Group.h"
#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), Strings(std::move(items)) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  State |= sfCursorVis;
  SetCursor(2, 0);
}

TPalette TCluster::GetPalette() const { return pal::Cluster; }

int TCluster::ColumnWidth(int column) const {
  int rows = std::max(1, Size.Y);
  int w = 0;
  for (int i = column * rows; i < std::min((column + 1) * rows, static_cast<int>(Strings.size())); ++i)
    w = std::max(w, CStrLen(Strings[static_cast<std::size_t>(i)]) + 6);
  return w;
}

TPoint TCluster::ItemPos(int item) const {
  int rows = std::max(1, Size.Y);
  int x = 0;
  for (int c = 0; c < item / rows; ++c) x += ColumnWidth(c);
  return {x, item % rows};
}

int TCluster::FindSel(TPoint p) const {
  for (int i = 0; i < static_cast<int>(Strings.size()); ++i) {
    TPoint q = ItemPos(i);
    int w = ColumnWidth(i / std::max(1, Size.Y));
    if (p.Y == q.Y && p.X >= q.X && p.X < q.X + w) return i;
  }
  return -1;
}

void TCluster::SetButtonState(std::uint32_t mask, bool enable) {
  EnableMask = enable ? (EnableMask | mask) : (EnableMask & ~mask);
  DrawView();
}

void TCluster::DrawBox(const std::string& icon, char32_t marker) {
  std::uint16_t normal = GetColor(0x0301);
  std::uint16_t selected = GetColor(0x0402);
  TAttr disabled = MapColor(5);
  TDrawBuffer b;
  for (int y = 0; y < Size.Y; ++y) {
    b.MoveChar(0, U' ', static_cast<TAttr>(normal & 0xFF), Size.X);
    for (int i = 0; i < static_cast<int>(Strings.size()); ++i) {
      TPoint p = ItemPos(i);
      if (p.Y != y) continue;
      std::uint16_t color = (i == Sel && (State & sfFocused)) ? selected : normal;
      if (!ButtonState(i)) color = static_cast<std::uint16_t>(disabled | (disabled << 8));
      b.MoveChar(p.X, U' ', static_cast<TAttr>(color & 0xFF), ColumnWidth(i / std::max(1, Size.Y)));
      b.MoveStr(p.X, icon, static_cast<TAttr>(color & 0xFF));
      if (Mark(i)) b.PutChar(p.X + 2, marker);
      b.MoveCStr(p.X + 5, Strings[static_cast<std::size_t>(i)], color);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
  TPoint c = ItemPos(Sel);
  SetCursor(c.X + 2, c.Y);
}

void TCluster::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & sfFocused) DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(Options & ofSelectable)) return;
  int n = static_cast<int>(Strings.size());
  if (event.What == evMouseDown) {
    int i = FindSel(MakeLocal(event.Mouse.Where));
    if (i >= 0 && ButtonState(i)) {
      Sel = i;
      MovedTo(i);
      Press(i);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  if (event.What != evKeyDown || n == 0) return;
  bool focused = Owner != nullptr && Owner->CurrentPhase == TGroup::Phase::Focused;
  if (focused && (State & sfFocused)) {
    int rows = std::max(1, Size.Y);
    int step = 0;
    switch (event.KeyDown.KeyCode) {
      case kbUp: step = -1; break;
      case kbDown: step = 1; break;
      case kbLeft: step = -rows; break;
      case kbRight: step = rows; break;
      default: break;
    }
    if (step != 0) {
      int i = Sel;
      for (int k = 0; k < n; ++k) {
        i = ((i + step) % n + n) % n;
        if (ButtonState(i)) break;
      }
      Sel = i;
      MovedTo(Sel);
      DrawView();
      ClearEvent(event);
      return;
    }
    if (event.KeyDown.CharCode() == ' ') {
      if (ButtonState(Sel)) Press(Sel);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  // Hot keys: Alt+letter always, the plain letter when the focused view left it alone.
  for (int i = 0; i < n; ++i) {
    char hot = HotKey(Strings[static_cast<std::size_t>(i)]);
    if (hot == 0 || !ButtonState(i)) continue;
    bool plain = (Owner != nullptr && Owner->CurrentPhase == TGroup::Phase::PostProcess) ||
                 (State & sfFocused);
    if (AltCharOf(event.KeyDown.KeyCode) == hot ||
        (plain && static_cast<char>(std::toupper(event.KeyDown.CharCode())) == hot)) {
      if (Focus()) {
        Sel = i;
        MovedTo(i);
        Press(i);
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
}

void TRadioButtons::Draw() { DrawBox(" ( ) ", U'•'); }
void TRadioButtons::Press(int item) { Value = static_cast<std::uint32_t>(item); }
void TRadioButtons::MovedTo(int item) { Value = static_cast<std::uint32_t>(item); }

void TCheckBoxes::Draw() { DrawBox(" [ ] ", U'X'); }
void TCheckBoxes::Press(int item) { Value ^= 1u << item; }

}  // namespace tv
