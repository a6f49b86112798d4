// TView: geometry, drawing through palettes, state, focus and the basic event behaviour.
#include "tv/View.h"

#include "tv/Group.h"
#include "tv/Program.h"

namespace tv {

bool TView::CommandSetChanged = false;

TCommandSet& TView::CurCommandSet() {
  static TCommandSet set = [] {
    TCommandSet s;
    s.EnableAll();
    for (std::uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.DisableCmd(c);
    return s;
  }();
  return set;
}

TView::TView(const TRect& bounds) { TView::ChangeBounds(bounds); }

TView::~TView() = default;

// ----- geometry -----

void TView::ChangeBounds(const TRect& bounds) {
  Origin = bounds.A;
  Size = bounds.B - bounds.A;
  DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  auto grow = [this](int& v, int d, int s) {
    if (GrowMode & gfGrowRel) {
      if (s != d) v = (v * s + ((s - d) >> 1)) / (s - d);
    } else {
      v += d;
    }
  };
  TPoint s = Owner ? Owner->Size : Size;
  if (GrowMode & gfGrowLoX) grow(bounds.A.X, delta.X, s.X);
  if (GrowMode & gfGrowHiX) grow(bounds.B.X, delta.X, s.X);
  if (GrowMode & gfGrowLoY) grow(bounds.A.Y, delta.Y, s.Y);
  if (GrowMode & gfGrowHiY) grow(bounds.B.Y, delta.Y, s.Y);
  TPoint mn, mx;
  SizeLimits(mn, mx);
  bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), mn.X, mx.X);
  bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), mn.Y, mx.Y);
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  max = {10000, 10000};
}

void TView::Locate(TRect bounds) {
  TPoint mn, mx;
  SizeLimits(mn, mx);
  bounds.B.X = bounds.A.X + std::clamp(bounds.Width(), mn.X, mx.X);
  bounds.B.Y = bounds.A.Y + std::clamp(bounds.Height(), mn.Y, mx.Y);
  if (bounds != GetBounds()) ChangeBounds(bounds);
  DrawView();
}

void TView::MoveTo(int x, int y) { Locate({{x, y}, TPoint{x, y} + Size}); }
void TView::GrowTo(int x, int y) { Locate({Origin, Origin + TPoint{x, y}}); }

TPoint TView::MakeGlobal(TPoint p) const {
  for (const TView* v = this; v != nullptr; v = v->Owner) p = p + v->Origin;
  return p;
}

TPoint TView::MakeLocal(TPoint p) const {
  for (const TView* v = this; v != nullptr; v = v->Owner) p = p - v->Origin;
  return p;
}

bool TView::MouseInView(TPoint where) const { return GetExtent().Contains(MakeLocal(where)); }

TRect TView::ClipRect() const {
  TPoint g = MakeGlobal({0, 0});
  TRect r(g, g + Size);
  for (const TView* v = Owner; v != nullptr; v = v->Owner) {
    TPoint o = v->MakeGlobal({0, 0});
    r.Intersect(TRect(o, o + v->Size));
  }
  return r;
}

// ----- drawing -----

void TView::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, U' ', MapColor(1), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

bool TView::Exposed() const {
  const TView* v = this;
  for (; v->Owner != nullptr; v = v->Owner)
    if (!(v->State & sfVisible)) return false;
  return v == TProgram::Application;
}

void TView::DrawView() {
  if (TProgram::Application != nullptr && Exposed()) TProgram::Application->Invalidate();
}

TPalette TView::GetPalette() const { return {}; }

TAttr TView::MapColor(std::uint8_t index) const {
  if (index == 0) return ErrorAttr;
  unsigned color = index;
  for (const TView* v = this; v != nullptr; v = v->Owner) {
    TPalette p = v->GetPalette();
    if (p.empty()) continue;
    if (color > p.size()) return ErrorAttr;
    color = static_cast<unsigned char>(p[color - 1]);
    if (color == 0) return ErrorAttr;
  }
  return static_cast<TAttr>(color);
}

std::uint16_t TView::GetColor(std::uint16_t indices) const {
  auto lo = MapColor(static_cast<std::uint8_t>(indices & 0xFF));
  auto hi = MapColor(static_cast<std::uint8_t>(indices >> 8));
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
  TProgram* app = TProgram::Application;
  if (app == nullptr) return;
  TScreen& scr = app->Screen();
  TRect clip = ClipRect();
  clip.Intersect(TRect({0, 0}, scr.Size()));
  TPoint g = MakeGlobal({x, y});
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      TPoint p{g.X + col, g.Y + row};
      if (clip.Contains(p)) scr.At(p.X, p.Y) = cells[col];
    }
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& b) {
  WriteBuf(x, y, std::min(w, TDrawBuffer::kMaxWidth), h, b.Data());
}

void TView::WriteChar(int x, int y, char32_t ch, std::uint8_t color, int count) {
  TDrawBuffer b;
  b.MoveChar(0, ch, MapColor(color), count);
  WriteLine(x, y, count, 1, b);
}

void TView::WriteStr(int x, int y, std::string_view text, std::uint8_t color) {
  TDrawBuffer b;
  int n = b.MoveStr(0, text, MapColor(color));
  WriteLine(x, y, n, 1, b);
}

// ----- state -----

void TView::SetState(std::uint16_t state, bool enable) {
  if (enable)
    State = static_cast<std::uint16_t>(State | state);
  else
    State = static_cast<std::uint16_t>(State & ~state);
  if (Owner == nullptr) return;
  if (state & sfVisible) {
    if (!enable && Owner->Current == this) Owner->SelectNext(false);
  }
  if (state & sfFocused) {
    Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
  DrawView();
}

void TView::Select() {
  if (!(Options & ofSelectable) || Owner == nullptr) return;
  if (Options & ofTopSelect) MakeFirst();
  Owner->SetCurrent(this, SelectMode::Normal);
}

bool TView::Focus() {
  if (State & (sfSelected | sfModal)) return Owner == nullptr || Owner->Focus();
  if (Owner == nullptr || !Owner->Focus()) return false;
  if (Owner->Current != nullptr && !Owner->Current->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

void TView::Show() {
  if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (State & sfVisible) {
    SetState(sfVisible, false);
    if (Owner) Owner->DrawView();
  }
}

void TView::MakeFirst() {
  if (Owner) Owner->PutInFrontOf(this, nullptr);
}

std::uint16_t TView::GetHelpCtx() { return (State & sfDragging) ? std::uint16_t{hcDragging} : HelpCtx; }

bool TView::Valid(std::uint16_t) { return true; }

TView* TView::TopView() { return TProgram::Application ? TProgram::Application->TopModal : this; }

// ----- events -----

void TView::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown && (Options & ofSelectable) && !(State & sfSelected) &&
      !(State & sfDisabled)) {
    if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::GetEvent(TEvent& event) {
  if (Owner)
    Owner->GetEvent(event);
  else
    event.What = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (Owner) Owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
  event.What = evNothing;
  event.Message.InfoPtr = this;
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
  do {
    GetEvent(event);
    if (event.What == evNothing) return false;  // the script ran out
  } while (!(event.What & (mask | evMouseUp)));
  return event.What != evMouseUp;
}

std::uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(std::uint16_t command) {
  if (TView* top = TopView(); top != nullptr && top != this) top->EndModal(command);
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
  SetState(sfDragging, true);
  auto place = [&](TPoint origin, TPoint size) {
    size.X = std::clamp(size.X, minSize.X, maxSize.X);
    size.Y = std::clamp(size.Y, minSize.Y, maxSize.Y);
    if (mode & dmLimitLoX) origin.X = std::max(origin.X, limits.A.X);
    if (mode & dmLimitLoY) origin.Y = std::max(origin.Y, limits.A.Y);
    if (mode & dmLimitHiX) origin.X = std::min(origin.X, limits.B.X - size.X);
    if (mode & dmLimitHiY) origin.Y = std::min(origin.Y, limits.B.Y - size.Y);
    Locate({origin, origin + size});
  };
  if (event.What == evMouseDown) {
    TPoint start = event.Mouse.Where;
    TPoint origin = Origin, size = Size;
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
      TPoint d = event.Mouse.Where - start;
      if (mode & dmDragMove)
        place(origin + d, size);
      else
        place(origin, size + d);
    }
  } else {
    // Keyboard: arrows move (or resize with dmDragGrow), Enter keeps, Esc restores.
    TRect saved = GetBounds();
    for (;;) {
      GetEvent(event);
      if (event.What == evNothing) break;
      if (event.What != evKeyDown) continue;
      TPoint d;
      switch (event.KeyDown.KeyCode) {
        case 0x4B00: d = {-1, 0}; break;
        case 0x4D00: d = {1, 0}; break;
        case 0x4800: d = {0, -1}; break;
        case 0x5000: d = {0, 1}; break;
        case 0x1C0D: SetState(sfDragging, false); return;
        case 0x011B: Locate(saved); SetState(sfDragging, false); return;
        default: continue;
      }
      if (mode & dmDragMove)
        place(Origin + d, Size);
      else
        place(Origin, Size + d);
    }
  }
  SetState(sfDragging, false);
}

// ----- commands -----

bool TView::CommandEnabled(std::uint16_t command) { return CurCommandSet().Has(command); }

void TView::EnableCommand(std::uint16_t command) {
  if (!CurCommandSet().Has(command)) CommandSetChanged = true;
  CurCommandSet().EnableCmd(command);
}

void TView::DisableCommand(std::uint16_t command) {
  if (CurCommandSet().Has(command)) CommandSetChanged = true;
  CurCommandSet().DisableCmd(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
  TCommandSet before = CurCommandSet();
  CurCommandSet().EnableCmds(commands);
  if (!(before == CurCommandSet())) CommandSetChanged = true;
}

void TView::DisableCommands(const TCommandSet& commands) {
  TCommandSet before = CurCommandSet();
  CurCommandSet().DisableCmds(commands);
  if (!(before == CurCommandSet())) CommandSetChanged = true;
}

TCommandSet TView::GetCommands() { return CurCommandSet(); }

void TView::SetCommands(const TCommandSet& commands) {
  if (!(commands == CurCommandSet())) CommandSetChanged = true;
  CurCommandSet() = commands;
}

void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info) {
  if (receiver == nullptr) return nullptr;
  TEvent e = TEvent::Command(what, command, info);
  receiver->HandleEvent(e);
  return e.What == evNothing ? e.Message.InfoPtr : nullptr;
}

}  // namespace tv
