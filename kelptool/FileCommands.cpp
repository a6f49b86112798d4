// kelptool commands over single files: read, write, delete, rename and retype.
#include <cstdio>
#include <string>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "bus/Bus.h"
#include "kelptool/DriveSession.h"
#include "kelptool/Listing.h"
#include "media/DosCommand.h"
#include "kelptool/MediumTools.h"
#include "kelptool/Tool.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

// The first entry of the disk's listing with exactly this name.
std::unique_ptr<TDirEntry> FindEntry(const DiskTarget& disk, const std::string& name,
                                     int& exitCode) {
  auto dir = ReadDirectory(disk.drive, disk.flags, disk.image);
  if (!dir || GetStatus() != status::Ok) {
    exitCode = StatusError();
    return nullptr;
  }
  for (const auto& e : dir->Entries) {
    if (e->Name == name) return e->Copy();
  }
  exitCode = Failure("no file named \"" + PrintableName(name) + "\" in " +
                     (disk.IsDrive() ? "drive " + std::to_string(disk.drive) : disk.image));
  return nullptr;
}

bool ParseType(const std::string& text, std::uint16_t& type) {
  static const std::pair<const char*, std::uint16_t> kTypes[] = {
      {"PRG", ftype::Prg}, {"SEQ", ftype::Seq}, {"USR", ftype::Usr},
      {"REL", ftype::Rel}, {"DEL", ftype::Del}};
  for (auto [name, code] : kTypes) {
    if (text == name) {
      type = code;
      return true;
    }
  }
  return false;
}

// The end of a command: the status as exit code, and the timing of a drive.
int Done(const DiskTarget& disk) {
  const int rc = GetStatus() != status::Ok ? StatusError() : 0;
  disk.Finish();
  return rc;
}

int CmdRead(const ToolArgs& args) {
  if (int rc = ForOtherMedia("read", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (p.plain.size() != 3) return UsageError("read takes a medium, a file name and an output file");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  auto entry = FindEntry(disk, p.plain[1], rc);
  if (!entry) return rc;
  TBlockList data = ReadFile(*entry, disk.drive, disk.flags, disk.image);
  if (GetStatus() != status::Ok) return StatusError();
  if (int err = platform::WriteWholeFile(p.plain[2], BytesFromDataList(data.get()));
      err != platform::dos::Ok) {
    return Failure("cannot write " + p.plain[2] + " (DOS error " + std::to_string(err) + ")");
  }
  return Done(disk);
}

int CmdWrite(const ToolArgs& args) {
  if (int rc = ForOtherMedia("write", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--name", "--type"}), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("write takes a medium and an input file");
  std::string bytes;
  if (int err = platform::ReadWholeFile(p.plain[1], bytes); err != platform::dos::Ok) {
    return Failure("cannot read " + p.plain[1] + " (DOS error " + std::to_string(err) + ")");
  }
  TBlockList data = DataListFromBytes(bytes);
  std::uint16_t type = ftype::Prg;
  if (!ParseType(p.Value("--type", "PRG"), type)) return UsageError("unknown --type");
  if (type == ftype::Rel) return UsageError("REL files cannot be written to a disk");
  std::string base = p.plain[1].substr(p.plain[1].find_last_of('/') + 1);
  std::string name = p.Value("--name", base.substr(0, 16));
  if (name.size() > 16) return UsageError("a C64 file name has at most 16 characters");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  // A GEOS file in CVT form brings its own entry.
  TDirEntry source(static_cast<std::int16_t>(ChainLength(data.get())), name, type, 0, 0, 0,
                   nullptr, 0, 0, 0);
  const TDirEntry geos(0, ".GEO", ftype::PcFile, 0, 0, 0, nullptr, 0, 0, 0);
  auto cvtEntry = CvtEntry(geos, data.get(), true);
  const TDirEntry& entry = cvtEntry->FileType != ftype::PcFile ? *cvtEntry : source;
  WriteFile(data.get(), entry, disk.drive, disk.flags, disk.image);
  return Done(disk);
}

int CmdDelete(const ToolArgs& args) {
  if (int rc = ForOtherMedia("delete", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (p.plain.size() != 2) return UsageError("delete takes a medium and a file name");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  auto entry = FindEntry(disk, p.plain[1], rc);
  if (!entry) return rc;
  DeleteFile(*entry, disk.drive, disk.flags, disk.image);
  return Done(disk);
}

int CmdRename(const ToolArgs& args) {
  if (int rc = ForOtherMedia("rename", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (p.plain.size() != 3) return UsageError("rename takes a medium, a file name and a new name");
  if (p.plain[2].size() > 16) return UsageError("a C64 file name has at most 16 characters");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  auto entry = FindEntry(disk, p.plain[1], rc);
  if (!entry) return rc;
  if (disk.IsDrive()) {
    // A drive renames its own files: "R:NEW=OLD", the answer on its error channel.
    SendDosCommand(disk.drive, "R:" + p.plain[2] + "=" + p.plain[1]);
    if (GetStatus() == status::Ok) {
      std::string line;
      BusReadStatus(disk.drive, line);
      SetStatus(status::Ok);
      if (DosErrorNumber(line) >= 20) {
        disk.Finish();
        return Failure("the drive answers " + line);
      }
    }
  } else {
    RenameFile(*entry, disk.image, p.plain[2]);
  }
  return Done(disk);
}

int CmdType(const ToolArgs& args) {
  if (int rc = ForOtherMedia("type", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--lock", "--unlock"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3) return UsageError("type takes a medium, a file name and a type");
  std::uint16_t type = 0;
  if (!ParseType(p.plain[2], type)) return UsageError("unknown type " + p.plain[2]);
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  auto entry = FindEntry(disk, p.plain[1], rc);
  if (!entry) return rc;
  std::uint8_t flags = entry->Flags;
  if (p.Has("--lock")) flags |= eflag::Locked;
  if (p.Has("--unlock")) flags &= static_cast<std::uint8_t>(~eflag::Locked);
  SetFileType(*entry, disk.drive, disk.flags, disk.image, type, flags);
  return Done(disk);
}

}  // namespace

std::vector<ToolCommand> FileCommands() {
  return {
      {"read", "read IMAGE|drive:UNIT NAME OUTFILE [DRIVE OPTIONS]\n"
               "    Copy the file NAME (byte for byte) out of the image; a GEOS file comes out\n"
               "    in CVT form.",
       CmdRead},
      {"write", "write IMAGE|drive:UNIT INFILE [--name NAME] [--type PRG|SEQ|USR|DEL]\n"
                "    Store INFILE in the image under NAME (default: the file's name, cut to 16\n"
                "    characters). A GEOS file in CVT form is rebuilt as the GEOS file it holds.",
       CmdWrite},
      {"delete", "delete IMAGE|drive:UNIT NAME\n    Scratch the file and free its blocks.", CmdDelete},
      {"rename", "rename IMAGE|drive:UNIT NAME NEWNAME\n"
                 "    Rename a file (upper-cased, except GEOS files).",
       CmdRename},
      {"type", "type IMAGE|drive:UNIT NAME PRG|SEQ|USR|REL|DEL [--lock|--unlock]\n"
               "    Change the file's type, and lock or unlock it.",
       CmdType},
  };
}
