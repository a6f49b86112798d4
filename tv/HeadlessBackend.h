// A terminal in memory for tests: it keeps the cells the program shows, hands out a script of
// key and mouse events, and dumps text and attributes. When the script runs out, TProgram
// ends the innermost modal view with cmCancel so a test can never hang.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tv/Backend.h"
#include "tv/Commands.h"

namespace tv {

class HeadlessBackend : public TBackend {
 public:
  explicit HeadlessBackend(TPoint size = {80, 25});

  // The script.
  void PushEvent(const TEvent& event) { script_.push_back(event); }
  void PushKey(std::uint16_t keyCode, std::uint8_t shift = 0);
  // Each character as a typed key (ASCII gets its classic key code).
  void PushText(const std::string& utf8);
  void PushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton,
                 bool doubleClick = false);
  // A press and release at one place.
  void PushClick(TPoint where, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
  void PushResize(TPoint size);
  // Events after a pause count as typed later: polling (and so discarding typed-ahead keys)
  // stops at the pause; waiting for an event passes it.
  void PushPause();
  std::size_t Pending() const { return script_.size(); }

  // What the terminal shows.
  std::string Line(int y) const;
  std::string Text(int x, int y, int width) const;
  TAttr AttrAt(int x, int y) const;
  char32_t CharAt(int x, int y) const;
  std::string Dump() const;
  // One line per row: two hex digits per cell.
  std::string AttrDump() const;
  // Top-left of the first place showing `text`, {-1, -1} when nowhere.
  TPoint Find(const std::string& text) const;

  TPoint CursorPos;
  bool CursorVisible = false;
  int Beeps = 0;
  int Suspends = 0;
  int Flushes = 0;
  int CellsWritten = 0;
  // When set, the screen keeps what it showed when the script ran out, so a test can look at
  // a box that the end of the script then closed.
  bool FreezeAtEnd = false;

  TPoint ScreenSize() const override { return size_; }
  void WriteCells(int x, int y, const TCell* cells, int count) override;
  void SetCursor(TPoint where, bool visible, bool block) override;
  void Flush() override { ++Flushes; }
  bool GetEvent(TEvent& event, int timeoutMs) override;
  bool Exhausted() const override;
  bool HasColours() const override { return Colours; }
  bool Colours = true;  // set before the program is made
  void Suspend() override { ++Suspends; }
  void Resume() override {}
  void Beep() override { ++Beeps; }
  void ShowColourCells(TPoint size, const std::vector<TColourCell>& cells) override {
    ColourSize = size;
    ColourCells = cells;
    ++ColourShows;
  }
  void Repaint() override { ++Repaints; }
  // The picture shown last.
  TPoint ColourSize;
  std::vector<TColourCell> ColourCells;
  int ColourShows = 0;
  int Repaints = 0;

 private:
  TPoint size_;
  std::vector<TCell> cells_;
  std::deque<TEvent> script_;
  bool frozen_ = false;
};

}  // namespace tv
