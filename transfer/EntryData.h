// Reading and writing one file on any medium (model/Medium.h), the steps every copy between
// media is made of: the listing of a medium, which file types a copy takes, and the copy of
// one file. Results go through the status byte; no message is shown here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/BlockBuf.h"
#include "model/DirEntry.h"
#include "model/Medium.h"

// The medium's listing (memory: the files held in memory, newest first); nullptr with the
// status set when it cannot be read.
std::unique_ptr<TDirectory> ReadMediumDirectory(const MediumRef& medium);

// The file of `entry` as a data list of its own (a file in memory is copied). An archive
// may correct entry.Blocks when the file ends early.
TBlockList ReadEntryData(const MediumRef& medium, TDirEntry& entry);

// Writes a data list as a new file. `remaining` counts the files of this copy not yet
// written (a full archive grows by that many slots). Memory takes the list over.
bool WriteEntryData(const MediumRef& medium, const TDirEntry& entry, TBlockList data,
                    int remaining);

// Whether a copy from `source` to `target` takes a file of this type: PC files, PRG, SEQ,
// USR, DEL and FRO always; REL only into a PC folder or memory; memory gives everything.
bool CopyTypeAllowed(MediumKind source, MediumKind target, std::uint16_t fileType);

// The entry a file is written under on a medium of kind `target`: a GEOS file kept on the
// PC in CVT form (`source` a PC folder) travels under the entry stored inside it; a plain PC
// file going onto a C64 medium (drive, image, tape) takes its host name upper-cased, as C64
// names are typed; any other entry is copied as it is (its name is C64 bytes already).
std::unique_ptr<TDirEntry> WrittenEntry(MediumKind source, const TDirEntry& entry,
                                        const TBlockBuf* data, MediumKind target);

// Copies one file: refuses a name already in memory (104), reads, and writes unless it is a
// DEL file. A PC file holding a GEOS file in CVT form arrives under its GEOS name and type.
bool CopyEntry(const MediumRef& source, TDirEntry& entry, const MediumRef& target, int remaining);
