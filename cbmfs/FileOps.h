// File operations on CBM media: read a file into a data list, write a data list as a new
// file with its directory entry, scratch, rename and retype. Images and drives in block mode
// work block by block through the block device; GEOS files travel in CVT form. Every
// operation reports through the status byte: 0 is success.
#pragma once

#include <cstdint>
#include <string>

#include "cbmfs/EntryKinds.h"
#include "model/BlockBuf.h"
#include "model/DirEntry.h"
#include "model/Medium.h"

// Reads the file of `entry`; nullptr (with the status set) on failure, and for DEL files.
TBlockList ReadFile(const TDirEntry& entry, const MediumRef& medium);
TBlockList ReadFileBlocks(const TDirEntry& entry, const MediumRef& medium);
// Through the file reader routine in a drive of the 1541 family: the whole chain comes over
// in one go. 99 when another drive is on the bus, 107 when the drive reports a chain that
// loops, leaves the disk or meets a block it cannot find or read.
TBlockList ReadFileFast(const TDirEntry& entry, const MediumRef& medium);

// Through the drive's DOS (access method 1): the file opened by name on a data channel.
// Failures the drive reports on its error channel become 105 (file not found), 104 (file
// exists) or 107/102 (other read/write errors); Esc gives 106, and a write aborted with Esc
// scratches the partial file.
TBlockList ReadFileDOS(const TDirEntry& entry, std::uint8_t drive);
void WriteFileDOS(const TBlockBuf* data, const TDirEntry& entry, std::uint8_t drive);

// Writes `data` as a new file named and typed by `entry` (or by the CVT header when the data
// is a GEOS file in CVT form). 104 when a file of that name and type byte exists.
void WriteFile(const TBlockBuf* data, const TDirEntry& entry, const MediumRef& medium);
void WriteFileBlocks(const TBlockBuf* data, const TDirEntry& entry, const MediumRef& medium);

// Scratches the file: its slot's type byte becomes 0 and its blocks are freed.
void DeleteFile(const TDirEntry& entry, const MediumRef& medium);
void ScratchBlocks(const TDirEntry& entry, const MediumRef& medium);
// Through the track reader: the file's blocks are found by their link bytes, freed in a copy
// of the BAM, and the directory block and the BAM written afterwards. A chain that meets a
// block already free ends it with nothing written (and no status).
void ScratchFast(const TDirEntry& entry, const MediumRef& medium);

// Speed 3 on a drive of the 1541 family in its 1541 mode: the whole-track routines serve
// scratching and validation (a 1581, and a 1571 in its double-sided mode, go block by block).
bool UsesTrackReader(const MediumRef& medium);

// Renames a file in an image (upper-cased unless it is a GEOS file); no check for an
// existing name.
void RenameFile(const TDirEntry& entry, const std::string& imagePath, const std::string& newName);

// Sets the type byte of a file from an internal type code and entry flags.
void SetFileType(const TDirEntry& entry, const MediumRef& medium, std::uint16_t newType,
                 std::uint8_t newFlags);
