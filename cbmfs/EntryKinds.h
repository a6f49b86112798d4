// What a directory entry's bytes say about the file behind it: whether it is a GEOS file
// (info block, and an index block or a data chain) and whether it has no data chain at all.
#pragma once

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
