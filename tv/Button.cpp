// Push buttons.
#include "tv/Button.h"

#include <cctype>

#include "tv/Group.h"
#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TButton::TButton(const TRect& bounds, std::string title, std::uint16_t command,
                 std::uint8_t flags)
    : TView(bounds), Title(std::move(title)), Command(command), Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
  if (!CommandEnabled(command)) State |= sfDisabled;
}

TPalette TButton::GetPalette() const { return pal::Button; }

void TButton::Draw() { DrawState(down_); }

void TButton::DrawState(bool down) {
  std::uint16_t face;
  if (State & sfDisabled)
    face = GetColor(0x0404);
  else if (State & sfSelected && State & sfActive)
    face = GetColor(0x0503);
  else if (AmDefault)
    face = GetColor(0x0602);
  else
    face = GetColor(0x0501);
  TAttr shadow = MapColor(8);
  int w = Size.X - 1;
  TDrawBuffer b;
  for (int y = 0; y < Size.Y - 1; ++y) {
    b.MoveChar(0, U' ', static_cast<TAttr>(face & 0xFF), Size.X);
    int x = down ? 1 : 0;
    if (!down) b.MoveChar(w, y == 0 ? U'▄' : U'█', shadow, 1);
    else b.MoveChar(0, U' ', shadow, 1);
    if (y == (Size.Y - 1) / 2) {
      int len = CStrLen(Title);
      int start = (Flags & bfLeftJust) ? 1 : std::max(0, (w - len) / 2);
      b.MoveCStr(x + start, Title, face);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
  b.MoveChar(0, U' ', shadow, Size.X);
  if (!down) b.MoveChar(1, U'▀', shadow, w);
  WriteLine(0, Size.Y - 1, Size.X, 1, b);
}

void TButton::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if ((state & sfFocused) && !(Flags & bfDefault) && Owner != nullptr) {
    // A focused button takes over Enter from the default button while it has focus.
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
  }
  if (state & (sfSelected | sfActive | sfDisabled)) DrawView();
}

void TButton::Press() {
  if (Flags & bfBroadcast)
    Message(Owner, evBroadcast, Command, this);
  else
    PutEvent(TEvent::Command(evCommand, Command, this));
}

void TButton::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown && (State & sfDisabled)) {
    ClearEvent(event);
    return;
  }
  TView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown: {
      TEvent e = event;
      bool inside = true;
      do {
        inside = MouseInView(e.Mouse.Where);
        if (inside != down_) {
          down_ = inside;
          DrawView();
        }
      } while (MouseEvent(e, evMouseMove | evMouseAuto));
      bool released = e.What == evMouseUp && MouseInView(e.Mouse.Where);
      down_ = false;
      DrawView();
      if (released) Press();
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      if (State & sfDisabled) return;
      char hot = HotKey(Title);
      bool postPlain = Owner != nullptr && Owner->CurrentPhase == TGroup::Phase::PostProcess &&
                       hot != 0 &&
                       static_cast<char>(std::toupper(event.KeyDown.CharCode())) == hot;
      bool space = event.KeyDown.CharCode() == ' ' && Owner != nullptr &&
                   Owner->CurrentPhase == TGroup::Phase::Focused && (State & sfFocused);
      if ((hot != 0 && AltCharOf(event.KeyDown.KeyCode) == hot) || postPlain || space) {
        if (Flags & bfGrabFocus) Focus();
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.Message.Command) {
        case cmDefault:
          if (AmDefault && !(State & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (Flags & bfDefault) {
            AmDefault = event.Message.Command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged:
          if (((State & sfDisabled) != 0) == CommandEnabled(Command)) {
            SetState(sfDisabled, !CommandEnabled(Command));
            DrawView();
          }
          break;
      }
      break;
  }
}

}  // namespace tv
