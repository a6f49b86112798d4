#include "sim/dos/DiskLayout.h"

namespace sim::dos {

int ZoneSectors(int track) {
  if (track < 1) return 0;
  if (track <= 17) return 21;
  if (track <= 24) return 19;
  if (track <= 30) return 18;
  if (track <= 40) return 17;
  return 0;
}

int DiskLayout::Sectors(int track) const {
  if (track < 1 || track > tracks) return 0;
  if (layout == Layout::D81) return 40;
  if (layout == Layout::D71 && track > 35) return ZoneSectors(track - 35);
  return ZoneSectors(track);
}

int DiskLayout::BlockIndex(int track, int sector) const {
  int index = sector;
  for (int t = 1; t < track; ++t) index += Sectors(t);
  return index;
}

const DiskLayout& LayoutOf(Layout layout) {
  static const DiskLayout kD64{Layout::D64, 35, {18, 0}, {18, 1}, 18, 10, 3, 144, '2', 'A'};
  static const DiskLayout kD71{Layout::D71, 70, {18, 0}, {18, 1}, 18, 6, 3, 144, '2', 'A'};
  static const DiskLayout kD81{Layout::D81, 80, {40, 0}, {40, 3}, 40, 1, 1, 296, '3', 'D'};
  switch (layout) {
    case Layout::D71: return kD71;
    case Layout::D81: return kD81;
    default: return kD64;
  }
}

}  // namespace sim::dos
