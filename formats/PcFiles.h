// C64 files in a PC folder: listing the folder for the PC panel, reading a PC file or a
// container into a file data list, writing a list as a plain file or a P00-family
// container, deleting and renaming. `dir` is a folder path; a missing final '/' is added.
//
// Status codes: 100 write-protected, 102 other write, open or rename failure, 104 the name
// exists or every candidate name is taken, 105 a file cannot be opened or read, 111 access
// denied while deleting, 112 other delete failure, 113 ".." cannot be deleted.
//
// New files are written through platform::WriteWholeFile, so a failure leaves nothing
// half-written. Names this program builds are found in any case (HostFolder.h).
#pragma once

#include <memory>
#include <string>

#include "model/BlockBuf.h"
#include "model/DirEntry.h"

// The folder's places, subfolders and files, drives and folders first (sort mode 1). "/"
// lists the places "(-/-)" (the root) and "(-~-)" (home) as drive entries, and so does a
// folder that cannot be listed, so there is always a way out. Files with ".d64" or ".t64"
// in their names are left to the image and tape panels. Containers are listed under their
// C64 names and types.
std::unique_ptr<TDirectory> ReadPCDirectory(const std::string& path);

// A plain file (type 3) whole, or a container's bytes after its header, in nodes of 254; a
// length that is a multiple of 254 ends with an empty node.
TBlockList ReadPCFile(const std::string& dir, const TDirEntry& entry);

// Host file name (without folder) of the container holding entry.Name, or empty.
std::string FindContainer(const TDirEntry& entry, const std::string& dir);

// A plain file named after the C64 name with the type as extension (NAME.SEQ), or .GEO for
// CVT data; when taken, the extension becomes 000, 001, ... 999. `written` receives the name.
// PlainFileName is the choice alone: the first name not taken, empty when all are.
class HostFolder;
std::string PlainFileName(HostFolder& folder, const TDirEntry& entry, bool isCvt);
bool WritePlainFile(const std::string& dir, const TDirEntry& entry, const TBlockBuf* data,
                    std::string* written = nullptr);

// A container NAME.P00 (letter by type, first free number); CVT data is written as a plain
// file instead. A container already holding entry.Name is refused (104).
bool WriteContainer(const std::string& dir, const TDirEntry& entry, const TBlockBuf* data,
                    std::string* written = nullptr);

bool DeletePCFile(const std::string& dir, const TDirEntry& entry);

// Plain files and folders get the host name `newName`; a container gets the C64 name
// `newName` and, when its base name changes, a new host name.
bool RenamePCFile(const std::string& dir, const TDirEntry& entry, const std::string& newName);

// True for a name that stays inside its folder: not empty, no '/' or NUL, not "." or "..".
bool IsPlainPcName(const std::string& name);
