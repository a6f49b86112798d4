// Steps shared by the kelptool commands that work on any medium: parsing a type name, and
// handing a command to the tape-archive or PC-folder version of it. Finding files by name is
// kelptool/NameLookup.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "transfer/EntryData.h"
#include "kelptool/Tool.h"
#include "model/DirEntry.h"

// PRG, SEQ, USR, REL, DEL, and FRO when `allowFrozen`.
bool ParseTypeName(const std::string& text, bool allowFrozen, std::uint16_t& type);

// The C64 name a written file takes: --name, or the input file's own name (its first 16
// characters), upper-cased as C64 names are typed.
std::string WrittenName(const ParsedArgs& p, const std::string& inputFile);

// Runs `command` for a tape archive or PC folder when the command line's medium (its first
// plain argument) is one; -1 when it is a disk image or a drive, for the caller to handle.
int ForOtherMedia(const std::string& command, const ToolArgs& args);

// The archive and PC-folder versions of the medium commands.
int ArchiveCommand(const std::string& command, const MediumRef& medium, const ToolArgs& args);
int PcCommand(const std::string& command, const MediumRef& medium, const ToolArgs& args);

// The disk a command works on: a disk image (drive 0), or a drive (drive:UNIT) reached over
// the bus with the drive options of kelptool/DriveSession.h.
class DriveSession;
class DiskTarget {
 public:
  DiskTarget();
  ~DiskTarget();
  // -1 when the medium is a disk image or a drive that could be set up; else the exit code
  // (usage error for any other medium).
  int Open(const std::string& text, const ParsedArgs& p);
  bool IsDrive() const { return medium.IsDrive(); }
  void Finish(std::FILE* out = stdout) const;

  MediumRef medium;  // an image (path) or a drive (unit and mode word)

 private:
  std::unique_ptr<DriveSession> session_;
};
