// Windows and dialogs.
#include "tv/Window.h"

#include "tv/Palettes.h"
#include "tv/ScrollBar.h"

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), Number(number), Title(std::move(title)) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect | ofFirstClick;
  GrowMode = gfGrowAll | gfGrowRel;
  auto f = InitFrame(GetExtent());
  if (f) Frame = Insert(std::move(f));
}

std::unique_ptr<TFrame> TWindow::InitFrame(const TRect& r) { return std::make_unique<TFrame>(r); }

std::string TWindow::GetTitle(int) { return Title; }

TPalette TWindow::GetPalette() const {
  switch (Palette) {
    case wpCyanWindow: return pal::CyanWindow;
    case wpGrayWindow: return pal::GrayWindow;
    default: return pal::BlueWindow;
  }
}

void TWindow::Close() {
  if (Valid(cmClose) && Owner != nullptr) Owner->Destroy(this);  // `this` is gone now
}

void TWindow::Zoom() {
  if (Owner == nullptr) return;
  TPoint mn, mx;
  SizeLimits(mn, mx);
  if (Size != Owner->Size) {
    ZoomRect = GetBounds();
    Locate(Owner->GetExtent());
  } else {
    Locate(ZoomRect);
  }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TView::SizeLimits(min, max);
  min = {16, 6};
}

void TWindow::SetState(std::uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  if (state & sfSelected) {
    SetState(sfActive, enable);
    TCommandSet window;
    window.EnableCmd(cmNext);
    window.EnableCmd(cmPrev);
    if (Flags & (wfGrow | wfMove)) window.EnableCmd(cmResize);
    if (Flags & wfClose) window.EnableCmd(cmClose);
    if (Flags & wfZoom) window.EnableCmd(cmZoom);
    if (enable)
      EnableCommands(window);
    else
      DisableCommands(window);
  }
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What == evCommand) {
    switch (event.Message.Command) {
      case cmResize:
        if (Flags & (wfMove | wfGrow)) {
          TPoint mn, mx;
          SizeLimits(mn, mx);
          DragView(event, static_cast<std::uint8_t>(DragMode | (Flags & (wfMove | wfGrow))),
                   Owner ? Owner->GetExtent() : TRect(), mn, mx);
          ClearEvent(event);
        }
        break;
      case cmClose:
        if ((Flags & wfClose) &&
            (event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this)) {
          ClearEvent(event);
          if (State & sfModal) {
            PutEvent(TEvent::Command(evCommand, cmCancel));
          } else {
            Close();
            return;
          }
        }
        break;
      case cmZoom:
        if ((Flags & wfZoom) &&
            (event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this)) {
          Zoom();
          ClearEvent(event);
        }
        break;
    }
  } else if (event.What == evKeyDown) {
    if (event.KeyDown.KeyCode == 0x0F09) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.KeyDown.KeyCode == 0x0F00) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.What == evBroadcast && event.Message.Command == cmSelectWindowNum &&
             event.Message.InfoLong == Number && Number > 0 && (Options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
  TRect r = GetExtent();
  if (options & sbVertical)
    r = TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1);
  else
    r = TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
  auto sb = std::make_unique<TScrollBar>(r);
  if (options & sbHandleKeyboard) sb->Options |= ofPostProcess;
  return Insert(std::move(sb));
}

TDialog::TDialog(const TRect& bounds, std::string title) : TWindow(bounds, std::move(title), 0) {
  GrowMode = 0;
  Flags = wfMove | wfClose;
}

TPalette TDialog::GetPalette() const {
  switch (DialogPalette) {
    case dpBlueDialog: return pal::BlueDialog;
    case dpCyanDialog: return pal::CyanDialog;
    default: return pal::GrayDialog;
  }
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown) {
    if (event.KeyDown.KeyCode == 0x011B) {  // Esc
      PutEvent(TEvent::Command(evCommand, cmCancel));
      ClearEvent(event);
    } else if (event.KeyDown.KeyCode == 0x1C0D) {  // Enter presses the default button
      PutEvent(TEvent::Command(evBroadcast, cmDefault));
      ClearEvent(event);
    }
  } else if (event.What == evCommand) {
    switch (event.Message.Command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        if (State & sfModal) {
          EndModal(event.Message.Command);
          ClearEvent(event);
        }
        break;
    }
  }
}

bool TDialog::Valid(std::uint16_t command) {
  return command == cmCancel || TWindow::Valid(command);
}

}  // namespace tv
