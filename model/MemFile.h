// The memory buffer: whole files held in memory, newest first, each with its own entry.
#pragma once

#include <memory>

#include "model/BlockBuf.h"
#include "model/DirEntry.h"

struct TMemFile {
  // Takes ownership of `data`. The entry is a copy of `source`, or, for a PC file named
  // *.GEO that holds a GEOS file in CVT form, the Commodore entry stored in the file.
  TMemFile(const TDirEntry& source, TBlockList data);
  virtual ~TMemFile();

  std::unique_ptr<TDirEntry> Entry;
  TBlockList Data;
  std::unique_ptr<TMemFile> Next;
};

// The entry a file takes when copied from a PC file: for a *.GEO file holding CVT data, the
// GEOS entry stored in its first block; otherwise a copy of the source, without the locked
// flag when `keepLocked` is false (memory copies never keep it).
std::unique_ptr<TDirEntry> CvtEntry(const TDirEntry& source, const TBlockBuf* data,
                                    bool keepLocked);

// The head of the memory buffer list (newest file first).
std::unique_ptr<TMemFile>& MemoryFiles();

// First file in memory whose entry has the same name, blocks, type and flags.
TMemFile* FindMemFile(const TDirEntry& entry);
