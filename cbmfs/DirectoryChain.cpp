#include "cbmfs/DirectoryChain.h"

#include <set>
#include <utility>

bool WalkDirectoryChain(TFloppy1541& device, int track, int sector,
                        const std::function<bool(const DirBlockRef&, TBlockBuf&)>& visit) {
  std::set<std::pair<int, int>> seen;
  while (track != 0) {
    if (device.CheckBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector)) !=
            0 ||
        !seen.insert({track, sector}).second) {
      return true;  // a loop or a link off the disk ends the chain
    }
    TBlockBuf block;
    if (!device.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                         block)) {
      return false;
    }
    if (!visit(DirBlockRef{track, sector}, block)) return true;
    track = block.Data[0];
    sector = block.Data[1];
  }
  return true;
}
