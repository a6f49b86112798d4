// The progress window of long operations: one or two counter lines, or a track map in which
// every sector of a 35- or 40-track disk is half a character cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tv/StaticText.h"
#include "tv/Window.h"

namespace ui {

// One row of the track map: character n (from 1) is the cell of track n.
class TTrackMapRow : public tv::TView {
 public:
  TTrackMapRow(const tv::TRect& bounds, std::string cells);
  std::string Cells;  // cell codes
  void Draw() override;
  tv::TPalette GetPalette() const override;
};

class TProgressWindow : public tv::TDialog {
 public:
  // kind 1 and 4: two counters, 2 and 3: one counter, 5: the track map of `tracks` tracks.
  TProgressWindow(const std::string& firstText, const std::string& secondText, int kind,
                  int tracks);
  int Kind;
  tv::TStaticText* Counter1 = nullptr;
  tv::TStaticText* Counter2 = nullptr;
  std::array<TTrackMapRow*, 11> Rows{};
  int Tracks = 0;

  // Counters show a (and b); the track map sets the state of track a, sector b.
  void UpdateProgress(int a, int b, int state);
  tv::TPalette GetPalette() const override;
};

}  // namespace ui
