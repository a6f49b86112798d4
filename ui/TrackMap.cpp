// Track map cell encoding.
#include "ui/TrackMap.h"

#include "media/Geometry.h"

namespace ui {

CellLook TrackCellLook(std::uint8_t code) {
  const int upper = code & 0x0F, lower = code >> 4;
  if (upper > 3 || lower > 3) return {' ', 1};
  // [upper][lower]
  static constexpr CellLook kTable[4][4] = {
      {{' ', 2}, {220, 2}, {220, 5}, {220, 3}},
      {{223, 2}, {219, 2}, {223, 6}, {223, 4}},
      {{223, 5}, {220, 6}, {219, 5}, {220, 7}},
      {{223, 3}, {220, 4}, {223, 7}, {219, 3}},
  };
  return kTable[upper][lower];
}

std::uint8_t InitialTrackCell(int track, int row) {
  if (track < 1 || track > geometry::kMaxTrack1541) return 0;
  const int sectors = geometry::Sectors1541(track);
  if (sectors > 2 * row + 1) return 0x11;
  if (sectors == 2 * row + 1) return 0x01;
  return 0;
}

std::uint8_t SetSectorState(std::uint8_t code, int sector, int state) {
  const auto s = static_cast<std::uint8_t>(state & 0x0F);
  if (sector % 2 == 0) return static_cast<std::uint8_t>((code & 0xF0) | s);
  return static_cast<std::uint8_t>((code & 0x0F) | (s << 4));
}

}  // namespace ui
