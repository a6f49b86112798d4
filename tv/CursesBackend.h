// The real terminal through ncursesw: UTF-8 cells in the 16 VGA colours, keys translated to
// the classic key codes (function keys, Alt combinations, Shift with arrows), the mouse
// (clicks, double clicks, dragging, wheel), resize through SIGWINCH, suspension for a shell.
// The terminal is restored when the backend is destroyed, at exit and on fatal signals
// (Ctrl-C included).
#pragma once

#include <chrono>

#include "tv/Backend.h"

namespace tv {

class CursesBackend : public TBackend {
 public:
  CursesBackend();
  ~CursesBackend() override;
  CursesBackend(const CursesBackend&) = delete;
  CursesBackend& operator=(const CursesBackend&) = delete;

  TPoint ScreenSize() const override;
  void WriteCells(int x, int y, const TCell* cells, int count) override;
  void SetCursor(TPoint where, bool visible, bool block) override;
  void Flush() override;
  bool GetEvent(TEvent& event, int timeoutMs) override;
  void Suspend() override;
  void Resume() override;
  void Beep() override;
  void ShowColourCells(TPoint size, const std::vector<TColourCell>& cells) override;
  void Repaint() override;
  bool HasColours() const override { return colours_; }

 private:
  void Start();
  bool TranslateKey(int code, bool isKeyCode, TEvent& event);
  bool TranslateMouse(TEvent& event);
  short PairFor(TAttr attr, unsigned& extraAttrs);

  TPoint cursor_;
  bool cursorVisible_ = false;
  bool cursorBlock_ = false;
  bool colours_ = true;
  bool manyColours_ = false;
  std::uint8_t buttons_ = 0;
  bool releasePending_ = false;  // a click reported as one event still owes its release
  TPoint lastClickPos_{-1, -1};
  std::uint8_t lastClickButton_ = 0;
  std::chrono::steady_clock::time_point lastClick_;
  short pairs_[256] = {};
};

}  // namespace tv
