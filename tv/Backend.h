// The one boundary between the framework and a terminal. TProgram draws into a TScreen and
// hands it the changed runs of cells; events come back already translated into classic key
// codes and screen positions. Two implementations: CursesBackend (a real terminal) and
// HeadlessBackend (memory, for tests).
#pragma once

#include <vector>

#include "tv/Cells.h"
#include "tv/Event.h"
#include "tv/Geometry.h"

namespace tv {

// Event class only backends produce: the terminal changed its size (TProgram handles it).
constexpr std::uint16_t evScreenResized = 0x0040;

class TBackend {
 public:
  virtual ~TBackend() = default;
  virtual TPoint ScreenSize() const = 0;
  // Writes `count` cells of row y from column x.
  virtual void WriteCells(int x, int y, const TCell* cells, int count) = 0;
  virtual void SetCursor(TPoint where, bool visible, bool block) = 0;
  // Makes everything written so far visible.
  virtual void Flush() = 0;
  // Waits up to timeoutMs (negative: without limit) for an event; false when none came.
  virtual bool GetEvent(TEvent& event, int timeoutMs) = 0;
  // True once a scripted backend has nothing more to give (a real terminal never has).
  virtual bool Exhausted() const { return false; }
  // Gives the terminal back (for a shell) and takes it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Beep() = 0;
  // Shows a picture over the terminal from its top-left corner, `size` cells of two pixels
  // each in 24-bit colour, in place of the cells (which stay as they are). Repaint gives the
  // terminal back to the cells: the next Flush shows all of them again.
  virtual void ShowColourCells(TPoint size, const std::vector<TColourCell>& cells) = 0;
  virtual void Repaint() = 0;
  // False for a terminal that shows no colours: the program then takes its monochrome
  // palette, whose attributes such a terminal can show (reverse, bold, underline).
  virtual bool HasColours() const { return true; }
};

}  // namespace tv
