// Operations on T64 tape archives: list, read a file, create, append, delete, rename a file
// or the tape, retype, check and repair. Every operation opens the archive, works and
// closes it; nothing is cached. Results come back through the status byte (platform/Status.h):
// 101 read-only archive, 102 other open or write failure, 104 name exists, 105 cannot be
// opened or read, 108 entry not in the archive, 19 a slot position cannot be reached.
//
// Operations that move data (append, delete, check) build the new archive in memory and
// write it through platform::WriteWholeFile, so a failure (a full disk included) leaves the
// old archive as it was. Renames and retypes change one slot or the header in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/BlockBuf.h"
#include "model/DirEntry.h"

// The archive's files as a listing in slot order; Header = the tape name up to the first 0
// byte; BlocksFree = free bytes of the host file system / 256. nullptr without a status when
// the archive cannot be opened; nullptr with 105 when its header cannot be read. A directory
// that reaches past the end of the file lists no files.
std::unique_ptr<TDirectory> ReadT64Directory(const std::string& path);

// The file of slot entry.DirIndex: its start address, then its data. When the archive ends
// early, the list ends with the last piece read and entry.Blocks becomes the number of nodes.
TBlockList ReadT64File(TDirEntry& entry, const std::string& path);

// A new archive with 30 empty slots (an existing file is replaced).
bool CreateT64(const std::string& path);

// Appends a file. When the directory is full it grows by `growth` slots rounded up to a
// multiple of 8, and every data offset moves by 32 bytes a slot.
bool AddToT64(int growth, const TBlockBuf* data, const TDirEntry& entry, const std::string& path);

// Deletes the file named entry.Name; later slots move up and later data moves down.
bool DeleteFromT64(const TDirEntry& entry, const std::string& path);

// New name (upper-cased, blank padded) for the slot entry.DirIndex, or for the tape.
bool RenameInT64(const TDirEntry& entry, const std::string& newName, const std::string& path);
bool RenameTape(const std::string& path, const std::string& newName);
// New entry type and C64 type byte for the slot entry.DirIndex.
bool SetT64FileType(const TDirEntry& entry, const std::string& path, std::uint16_t newType);

// Writes the directory in the order of `entries` (slots of this archive by DirIndex, and new
// separators), the unused slots after them; the data stays where it is. 108 when an entry is
// no longer in the archive, 102 when the list does not fit the directory; nothing is written
// then.
bool WriteT64Order(const TDirCollection& entries, const std::string& path);

// Corrects end addresses from the data lengths, moves the used slots together and fixes the
// used-slot count. False on an I/O failure (status set for open failures only).
bool CheckT64(const std::string& path);
