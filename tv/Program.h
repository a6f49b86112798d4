// TProgram and TApplication: the root of the view tree. It owns the backend and the screen
// buffer, the desktop, the menu bar and the status line; it collects events (the status line
// sees keys first), paints the tree and runs the main modal loop.
//
// Setup: construct, then call InitViews() (it calls the virtual InitDesktop, InitStatusLine
// and InitMenuBar of the most derived class); Run() does that itself when it was not done.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "tv/Backend.h"
#include "tv/Group.h"
#include "tv/Screen.h"

namespace tv {

class TDesktop;
class TMenuBar;
class TStatusLine;
class TWindow;

enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

class TProgram : public TGroup {
 public:
  explicit TProgram(std::unique_ptr<TBackend> backend);
  ~TProgram() override;

  static TProgram* Application;
  static TDesktop* DeskTop;
  static TMenuBar* MenuBar;
  static TStatusLine* StatusLine;
  static int AppPalette;

  void InitViews();
  virtual std::unique_ptr<TDesktop> InitDesktop(TRect r);
  virtual std::unique_ptr<TStatusLine> InitStatusLine(TRect r);
  virtual std::unique_ptr<TMenuBar> InitMenuBar(TRect r);

  void Run();
  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  bool EventAvail();
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  virtual void Idle();
  void EventError(TEvent& event) override;

  // Inserts a window into the desktop when it is valid; destroys it otherwise.
  TWindow* InsertWindow(std::unique_ptr<TWindow> window);
  // Runs a dialog modally on the desktop and destroys it; returns the ending command.
  std::uint16_t ExecuteDialog(std::unique_ptr<TView> dialog);

  // Repaints the whole tree and shows the changes.
  void Redraw();
  // Called by DrawView: repaints now unless the screen is locked.
  void Invalidate();
  void Lock() { ++lock_; }
  void Unlock();
  TScreen& Screen() { return screen_; }
  TBackend& Backend() { return *backend_; }
  // Throws away typed-ahead keys still waiting in the terminal or the event queue.
  void DiscardPendingKeys();
  // Shows a picture over the whole terminal (see TBackend::ShowColourCells) and gives the
  // screen back to the views.
  void ShowColourCells(TPoint size, const std::vector<TColourCell>& cells);
  void RestoreViews();
  // Gives the terminal to a shell command and takes it back.
  void Suspend();
  void Resume();

  // The modal view events currently go to.
  TView* TopModal = nullptr;

  // How many rows of the terminal the program uses: 0 every row, else at most that many
  // (the rows below stay blank). Lays the views out again at once.
  void SetRowLimit(int rows);
  int RowLimit() const { return rowLimit_; }
  // The terminal's size (the program may use fewer rows).
  TPoint TerminalSize() const { return screen_.Size(); }

 private:
  void ResizeScreen(TPoint size);
  void PaintTooSmall();
  bool ScreenTooSmall() const;
  TPoint UsedArea(TPoint terminal) const;

  std::unique_ptr<TBackend> backend_;
  TScreen screen_;
  std::deque<TEvent> pending_;
  int lock_ = 0;
  int rowLimit_ = 0;
  bool dirty_ = false;
  bool viewsMade_ = false;
  bool inRedraw_ = false;
  TPoint lastMouse_;
  std::uint8_t lastButtons_ = 0;
};

class TApplication : public TProgram {
 public:
  using TProgram::TProgram;
  void HandleEvent(TEvent& event) override;
  // Suspends the screen and runs $SHELL.
  void DosShell();
  virtual void WriteShellMsg();
};

// The minimum screen the program lays itself out for.
constexpr TPoint kMinScreen{80, 25};

}  // namespace tv
