/*
 * Draws the rows of a TFileLines into the window, with Delta giving the first line and column.
 * Under a C64 mapping, Draw asks the lines for their C64 column range, draws those columns as C64
 * glyphs and draws the rest as code page 437.
 */
#include "viewers/window/FileScroller.h"

#include <algorithm>

#include "tv/C64Glyphs.h"
#include "viewers/CharMapping.h"

namespace view {

TFileScroller::TFileScroller(const tv::TRect& bounds, tv::TScrollBar* hScrollBar,
                             tv::TScrollBar* vScrollBar, std::unique_ptr<TFileLines> lines)
    : TScroller(bounds, hScrollBar, vScrollBar), lines_(std::move(lines)) {
  GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
  // At least one row, so an empty file still gets a valid scroll range.
  SetLimit(lines_->Columns(), std::max(1, lines_->LineCount()));
}

void TFileScroller::SetCharMode(int mode) {
  lines_->CharMode = mode;
  DrawView();
}

void TFileScroller::Draw() {
  const tv::TAttr normal = MapColor(1);
  const int set = C64SetOf(lines_->CharMode);
  int c64First = 0;
  int c64Last = 0;
  // Without a C64 set both bounds stay 0, so no column counts as C64.
  if (set != 0) lines_->C64Columns(c64First, c64Last);
  // The hex dump's character column stays in place under a C64 mapping.
  const bool fixed = set != 0 && c64First > 0;
  // Ignoring Delta.X keeps the fixed column from scrolling sideways.
  const int dx = fixed ? 0 : Delta.X;
  tv::TDrawBuffer b;
  for (int row = 0; row < Size.Y; ++row) {
    b.MoveChar(0, U' ', normal, Size.X);
    const std::string line = lines_->Line(Delta.Y + row);
    for (int x = 0; x < Size.X; ++x) {
      const int column = dx + x;
      // Columns past the end of the line keep the blanks written above.
      if (column >= static_cast<int>(line.size())) break;
      const auto c = static_cast<std::uint8_t>(line[static_cast<std::size_t>(column)]);
      if (column >= c64First && column < c64Last) {
        b[x] = tv::C64Cell(set, c, normal);
      } else {
        b[x] = {tv::Cp437ToUnicode(c), normal};
      }
    }
    WriteLine(0, row, Size.X, 1, b);
  }
  // A line longer than the scroll range widens it.
  if (lines_->Widest() > Limit.X) SetLimit(lines_->Widest(), Limit.Y);
}

}  // namespace view
