// Following and writing block chains: a file's data blocks (and each GEOS record) are linked
// through bytes 0-1 of every block; the last block has track 0 and the index of its last
// used byte.
#pragma once

#include <cstdint>
#include <vector>

#include "media/Floppy1541.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"

// Reads chains into data list nodes of up to 254 bytes. One reader serves one operation, so a
// block met twice in any of its chains is caught as a loop.
class ChainReader {
 public:
  ChainReader(TFloppy1541& device, ProgressScope& progress);

  // Appends the chain from (track, sector) to `out`. Returns the number of blocks read, or
  // -1 with the status set (105 for a loop, 107 for a block that cannot be read, 106 Esc).
  // `lastByte` receives byte 1 of the last block.
  int Read(int track, int sector, BlockListBuilder& out, std::uint8_t* lastByte = nullptr);

  // Reads one block that belongs to the file (an info or index block).
  bool ReadSingle(int track, int sector, TBlockBuf& block);

 private:
  bool Visit(int track, int sector);

  TFloppy1541& device_;
  ProgressScope& progress_;
  std::vector<bool> visited_;
};

// Writes `count` nodes from `node` as a chain starting at the already allocated block
// (track, sector), allocating each further block from the one before. The last block's link
// byte is `lastLink` when nonzero, else the node's Count + 1. Returns false with the status
// set; the node after the chain comes back in `rest`.
bool WriteChain(TFloppy1541& device, const TBlockBuf* node, std::size_t count, int track,
                int sector, std::uint8_t lastLink, ProgressScope& progress,
                const TBlockBuf** rest = nullptr);

// Frees the blocks of the chain from (track, sector); stops at track 0, at a block that does
// not read, or at a block already free (a loop or a shared block).
void FreeChain(TFloppy1541& device, int track, int sector);
