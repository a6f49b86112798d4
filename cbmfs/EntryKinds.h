// What a directory entry's bytes say about the file behind it: whether it is a GEOS file
// (info block, and an index block or a data chain) and whether it has no data chain at all.
#pragma once

#include <cstdint>
#include <functional>

#include "media/Floppy1541.h"
#include "model/DirEntry.h"

// A GEOS file as GEOS itself takes one: a sequential, program or user file whose GEOS type
// byte (entry 0x18) is set, whose structure byte (0x17) says sequential or VLIR, and whose
// info block link (0x15/0x16) is not empty. Boot files and desk accessories are program
// files of this kind.
bool IsGeosEntry(const TDirEntry& entry);

// IsGeosEntry, and the info block lies on this disk.
bool IsGeosFileOn(TFloppy1541& device, const TDirEntry& entry);

// True when the entry has no data chain: it points at track 0, or says 0 blocks and points
// at the directory itself (the form an empty file gets on some disks). A zero-block entry
// whose chain starts elsewhere, even on the directory track, has data.
bool HasNoChain(TFloppy1541& device, const TDirEntry& entry);

// The blocks the file of a directory slot holds, in the order validation claims them: a REL
// file's side sectors, then its data; a GEOS file's info block, then its index block and
// every record's chain (VLIR) or its data chain; a DEL entry that points into the directory
// track nothing; every other file its data chain. A step returning false ends the walk,
// which then returns false.
struct FileBlockSteps {
  std::function<bool(int track, int sector)> chain;
  std::function<bool(int track, int sector)> infoBlock;
  // Reads the VLIR index block into `index` (and claims it).
  std::function<bool(int track, int sector, TBlockBuf& index)> indexBlock;
};
bool WalkFileBlocks(TFloppy1541& device, const std::uint8_t* slot, const FileBlockSteps& steps);
