// Walking the blocks of a directory chain for operations that change it. Stops at a block met
// before, at a link off the disk, and at a block that cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "media/Floppy1541.h"

struct DirBlockRef {
  int track = 0;
  int sector = 0;
};

// Calls `visit` for every directory block from (track, sector) in chain order; `visit`
// returns false to stop. Returns false when a block could not be read.
bool WalkDirectoryChain(TFloppy1541& device, int track, int sector,
                        const std::function<bool(const DirBlockRef&, TBlockBuf&)>& visit);
