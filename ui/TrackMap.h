// The cells of the track map: one character cell per track and pair of sectors, the upper
// half for the even sector, the lower half for the odd one. A cell code keeps the upper
// sector's state in its low four bits and the lower sector's in the high four bits:
// 0 no such sector or done, 1 pending, 2 and 3 the two outcomes an operation marks.
#pragma once

#include <cstdint>

namespace ui {

struct CellLook {
  std::uint8_t Char;     // code page 437: ' ', 219 full, 220 lower half, 223 upper half
  std::uint8_t Palette;  // entry of the row's palette
};

// How a cell code is drawn; codes outside the table are a blank in entry 1.
CellLook TrackCellLook(std::uint8_t code);

// The initial code of the cell of `track` in map row `row` (sectors 2*row and 2*row + 1),
// from the 1541 sector counts: 0x11 both sectors exist, 0x01 only the upper one, 0 neither.
std::uint8_t InitialTrackCell(int track, int row);

// The cell code after sector `sector` got `state`.
std::uint8_t SetSectorState(std::uint8_t code, int sector, int state);

}  // namespace ui
