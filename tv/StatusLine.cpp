// The status line: drawing the items and the hint, keys and mouse to commands.
#include "tv/StatusLine.h"

#include "tv/Palettes.h"
#include "tv/Program.h"

namespace tv {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), Defs(std::move(defs)) {
  Options |= ofPreProcess;
  EventMask |= evBroadcast;
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  helpCtx_ = 0;
  FindItems();
}

TPalette TStatusLine::GetPalette() const { return pal::Menu; }

std::string TStatusLine::Hint(std::uint16_t) { return {}; }

void TStatusLine::FindItems() {
  items_ = nullptr;
  selected_ = nullptr;
  for (const TStatusDef& d : Defs)
    if (helpCtx_ >= d.Min && helpCtx_ <= d.Max) {
      items_ = &d;
      break;
    }
}

void TStatusLine::Update() {
  TView* top = TProgram::Application ? TProgram::Application->TopModal : nullptr;
  std::uint16_t h = top != nullptr ? top->GetHelpCtx() : std::uint16_t{hcNoContext};
  if (h != helpCtx_) {
    helpCtx_ = h;
    FindItems();
    DrawView();
  }
}

void TStatusLine::Draw() { DrawSelect(selected_); }

void TStatusLine::DrawSelect(const TStatusItem* selected) {
  TDrawBuffer b;
  b.MoveChar(0, U' ', MapColor(1), Size.X);
  int x = 0;
  if (items_ != nullptr) {
    for (const TStatusItem& item : items_->Items) {
      if (item.Text.empty()) continue;
      int len = CStrLen(item.Text);
      if (x + len + 2 > Size.X) break;
      bool enabled = CommandEnabled(item.Command);
      std::uint16_t color = &item == selected ? (enabled ? GetColor(0x0604) : GetColor(0x0505))
                                              : (enabled ? GetColor(0x0301) : GetColor(0x0202));
      b.MoveChar(x, U' ', static_cast<TAttr>(color & 0xFF), 1);
      b.MoveCStr(x + 1, item.Text, color);
      b.MoveChar(x + len + 1, U' ', static_cast<TAttr>(color & 0xFF), 1);
      x += len + 2;
    }
  }
  std::string hint = Hint(helpCtx_);
  if (!hint.empty() && x + 2 < Size.X) {
    b.MoveStr(x, "│ ", MapColor(1));
    b.MoveStr(x + 2, hint, MapColor(1), Size.X - x - 2);
  }
  WriteLine(0, 0, Size.X, 1, b);
}

const TStatusItem* TStatusLine::ItemAt(TPoint p) const {
  if (items_ == nullptr || p.Y != 0) return nullptr;
  int x = 0;
  for (const TStatusItem& item : items_->Items) {
    if (item.Text.empty()) continue;
    int len = CStrLen(item.Text) + 2;
    if (p.X >= x && p.X < x + len) return &item;
    x += len;
  }
  return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown: {
      // Track the mouse until release; the item under it then gives its command.
      const TStatusItem* hit = nullptr;
      TEvent e = event;
      do {
        hit = MouseInView(e.Mouse.Where) ? ItemAt(MakeLocal(e.Mouse.Where)) : nullptr;
        selected_ = hit;
        DrawView();
      } while (MouseEvent(e, evMouseMove | evMouseAuto));
      hit = e.What == evMouseUp && MouseInView(e.Mouse.Where) ? ItemAt(MakeLocal(e.Mouse.Where))
                                                               : nullptr;
      if (hit != nullptr && CommandEnabled(hit->Command))
        PutEvent(TEvent::Command(evCommand, hit->Command));
      selected_ = nullptr;
      ClearEvent(event);
      DrawView();
      break;
    }
    case evKeyDown:
      if (items_ != nullptr)
        for (const TStatusItem& item : items_->Items)
          if (item.KeyCode == event.KeyDown.KeyCode && CommandEnabled(item.Command)) {
            event = TEvent::Command(evCommand, item.Command);
            return;
          }
      break;
    case evBroadcast:
      if (event.Message.Command == cmCommandSetChanged) DrawView();
      break;
  }
}

}  // namespace tv
