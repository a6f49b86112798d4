// The application root: event collection, painting, screen size changes, shell suspension.
#include "tv/Program.h"

#include <cstdlib>
#include <cstdio>

#include "tv/Desktop.h"
#include "tv/Keys.h"
#include "tv/Menu.h"
#include "tv/Palettes.h"
#include "tv/StatusLine.h"
#include "tv/Window.h"

namespace tv {

TProgram* TProgram::Application = nullptr;
TDesktop* TProgram::DeskTop = nullptr;
TMenuBar* TProgram::MenuBar = nullptr;
TStatusLine* TProgram::StatusLine = nullptr;
int TProgram::AppPalette = apColor;

TProgram::TProgram(std::unique_ptr<TBackend> backend)
    : TGroup(TRect({0, 0}, backend->ScreenSize())), backend_(std::move(backend)) {
  Application = this;
  AppPalette = backend_->HasColours() ? apColor : apMonochrome;
  screen_.Resize(backend_->ScreenSize());
  State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  Options = 0;
  TopModal = this;
}

TProgram::~TProgram() {
  // The views go first, while the static pointers still name live objects; nothing is
  // painted any more.
  ++lock_;
  while (!Subviews().empty()) Destroy(Subviews().back().get());
  DeskTop = nullptr;
  MenuBar = nullptr;
  StatusLine = nullptr;
  Application = nullptr;
}

void TProgram::InitViews() {
  if (viewsMade_) return;
  viewsMade_ = true;
  Lock();
  TRect r = GetExtent();
  if (auto d = InitDesktop(TRect(0, 1, r.B.X, r.B.Y - 1))) DeskTop = Insert(std::move(d));
  if (auto s = InitStatusLine(TRect(0, r.B.Y - 1, r.B.X, r.B.Y))) StatusLine = Insert(std::move(s));
  if (auto m = InitMenuBar(TRect(0, 0, r.B.X, 1))) MenuBar = Insert(std::move(m));
  Unlock();
}

std::unique_ptr<TDesktop> TProgram::InitDesktop(TRect r) { return std::make_unique<TDesktop>(r); }

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect r) {
  TStatusDef def;
  def.Items = {{"~Alt-X~ Exit", kbAltX, cmQuit},
               {"", kbF10, cmMenu},
               {"", kbAltF3, cmClose},
               {"", kbF6, cmNext},
               {"", kbF5, cmZoom}};
  return std::make_unique<TStatusLine>(r, std::vector<TStatusDef>{std::move(def)});
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(TRect r) {
  return std::make_unique<TMenuBar>(r, std::make_unique<TMenu>());
}

void TProgram::Run() {
  InitViews();
  TopModal = this;
  Execute();
}

TPalette TProgram::GetPalette() const { return AppPaletteData(AppPalette); }

void TProgram::PutEvent(const TEvent& event) { pending_.push_back(event); }

bool TProgram::EventAvail() {
  if (!pending_.empty()) return true;
  TEvent e;
  if (backend_->GetEvent(e, 0)) {
    pending_.push_back(e);
    return true;
  }
  return false;
}

void TProgram::DiscardPendingKeys() {
  std::deque<TEvent> keep;
  for (const TEvent& e : pending_)
    if (e.What != evKeyDown) keep.push_back(e);
  pending_ = std::move(keep);
  TEvent e;
  while (backend_->GetEvent(e, 0))
    if (e.What != evKeyDown) pending_.push_back(e);
}

void TProgram::Idle() {
  if (StatusLine != nullptr) StatusLine->Update();
  if (CommandSetChanged) {
    CommandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

void TProgram::GetEvent(TEvent& event) {
  event = TEvent{};
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else {
    Idle();
    if (dirty_ || lock_ == 0) Redraw();
    // While a button is held, silence means "still held": evMouseAuto repeats.
    bool got = backend_->GetEvent(event, lastButtons_ != 0 ? 100 : -1);
    if (!got) {
      event = TEvent{};
      if (backend_->Exhausted()) {
        // A scripted session ran out: end the innermost modal view so tests cannot hang.
        if (TopModal != nullptr) TopModal->EndModal(TopModal == this ? cmQuit : cmCancel);
        return;
      }
      if (lastButtons_ != 0) {
        event.What = evMouseAuto;
        event.Mouse.Where = lastMouse_;
        event.Mouse.Buttons = lastButtons_;
      }
      return;
    }
  }
  // A resize may also have been queued by EventAvail (a poll during a transfer).
  if (event.What == evScreenResized) {
    ResizeScreen(event.Mouse.Where);
    event = TEvent{};
    return;
  }
  if (event.What & evMouse) {
    lastMouse_ = event.Mouse.Where;
    if (event.What == evMouseDown) lastButtons_ = event.Mouse.Buttons;
    if (event.What == evMouseUp) lastButtons_ = 0;
  }
  if (StatusLine != nullptr) {
    bool toStatus = (event.What & evKeyDown) != 0;
    if (event.What == evMouseDown) {
      TView* hit = FirstThat([&](TView* v) {
        return (v->State & sfVisible) && v->MouseInView(event.Mouse.Where);
      });
      toStatus = hit == StatusLine;
    }
    if (toStatus) StatusLine->HandleEvent(event);
  }
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown) {
    char c = AltCharOf(event.KeyDown.KeyCode);
    if (c >= '1' && c <= '9' && DeskTop != nullptr) {
      TEvent e = TEvent::Command(evBroadcast, cmSelectWindowNum);
      e.Message.InfoLong = c - '0';
      DeskTop->HandleEvent(e);
      if (e.What == evNothing) ClearEvent(event);
    }
  }
  TGroup::HandleEvent(event);
  if (event.What == evCommand && event.Message.Command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::EventError(TEvent&) {}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
  if (!window || DeskTop == nullptr || !window->Valid(cmValid)) return nullptr;
  return DeskTop->Insert(std::move(window));
}

std::uint16_t TProgram::ExecuteDialog(std::unique_ptr<TView> dialog) {
  if (!dialog || DeskTop == nullptr || !dialog->Valid(cmValid)) return cmCancel;
  return DeskTop->ExecView(dialog);
}

bool TProgram::ScreenTooSmall() const {
  return screen_.Size().X < kMinScreen.X || screen_.Size().Y < kMinScreen.Y;
}

void TProgram::PaintTooSmall() {
  screen_.Fill({U' ', 0x07});
  std::string note = "needs 80x25";
  TPoint s = screen_.Size();
  int x = std::max(0, (s.X - static_cast<int>(note.size())) / 2);
  for (std::size_t i = 0; i < note.size() && x + static_cast<int>(i) < s.X; ++i)
    if (s.Y > 0) screen_.At(x + static_cast<int>(i), s.Y / 2) = {static_cast<char32_t>(note[i]), 0x07};
}

void TProgram::Redraw() {
  if (inRedraw_) return;
  inRedraw_ = true;
  dirty_ = false;
  bool cursorShown = false;
  if (ScreenTooSmall()) {
    PaintTooSmall();
  } else {
    screen_.Fill({U' ', 0x07});
    Draw();
    // The cursor belongs to the innermost focused view, if it wants one.
    TView* v = this;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
      if (g->Current == nullptr) break;
      v = g->Current;
    }
    if (v != this && (v->State & sfCursorVis) && (v->State & sfFocused)) {
      TPoint g = v->MakeGlobal(v->Cursor);
      TRect clip = v->ClipRect();
      if (clip.Contains(g)) {
        backend_->SetCursor(g, true, (v->State & sfCursorIns) != 0);
        cursorShown = true;
      }
    }
  }
  if (!cursorShown) backend_->SetCursor({0, 0}, false, false);
  screen_.Flush(*backend_);
  inRedraw_ = false;
}

void TProgram::Invalidate() {
  dirty_ = true;
  if (lock_ == 0) Redraw();
}

void TProgram::Unlock() {
  if (lock_ > 0 && --lock_ == 0 && dirty_) Redraw();
}

TPoint TProgram::UsedArea(TPoint terminal) const {
  if (rowLimit_ > 0 && terminal.Y > rowLimit_) terminal.Y = rowLimit_;
  return terminal;
}

void TProgram::ResizeScreen(TPoint size) {
  screen_.Resize(size);
  Lock();
  ChangeBounds(TRect({0, 0}, UsedArea(size)));
  Unlock();
  Redraw();
}

void TProgram::SetRowLimit(int rows) {
  rowLimit_ = rows < 0 ? 0 : rows;
  if (UsedArea(screen_.Size()) != Size) ResizeScreen(screen_.Size());
}

void TProgram::ShowColourCells(TPoint size, const std::vector<TColourCell>& cells) {
  backend_->ShowColourCells(size, cells);
}

void TProgram::RestoreViews() {
  backend_->Repaint();
  const TPoint s = backend_->ScreenSize();
  if (s != screen_.Size()) {
    ResizeScreen(s);
  } else {
    screen_.ForgetShown();
  }
  Redraw();
}

void TProgram::Suspend() { backend_->Suspend(); }

void TProgram::Resume() {
  backend_->Resume();
  TPoint s = backend_->ScreenSize();
  if (s != screen_.Size())
    ResizeScreen(s);
  else
    screen_.ForgetShown();
  Redraw();
}

void TApplication::HandleEvent(TEvent& event) { TProgram::HandleEvent(event); }

void TApplication::WriteShellMsg() {
  std::puts("Type EXIT to return...");
  std::fflush(stdout);
}

void TApplication::DosShell() {
  Suspend();
  WriteShellMsg();
  const char* shell = std::getenv("SHELL");
  std::string cmd = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  int rc = std::system(cmd.c_str());
  (void)rc;  // whatever the shell did, the program goes on
  Resume();
}

}  // namespace tv
