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
#include "kelptool/NameLookup.h"
#include "kelptool/ReadFiles.h"
#include "kelptool/Tool.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

bool ParseType(const std::string& text, std::uint16_t& type) {
  // The names must match exactly in upper case, so "prg" is refused; the five types map to their
  // ftype codes.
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
  // A non-Ok status becomes the exit code and Ok becomes 0; Finish prints the timing either way.
  const int rc = GetStatus() != status::Ok ? StatusError() : 0;
  disk.Finish();
  return rc;
}

int CmdRead(const ToolArgs& args) {
  if (int rc = ForOtherMedia("read", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--exact", "--force"}));
  if (p.plain.size() != 3) return UsageError("read takes a medium, a file name and an output file");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  const int rc = ReadSelected(disk.medium, NameArgument(p, 1), p.plain[2], p.Has("--force"));
  // A non-zero result from ReadSelected is returned at once, without Done's status check or timing
  // line.
  if (rc != 0) return rc;
  return Done(disk);
}

int CmdWrite(const ToolArgs& args) {
  if (int rc = ForOtherMedia("write", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--name", "--type"}), DriveFlagOptions());
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("write takes a medium and an input file");
  std::string bytes;
  // The input file is read whole before the medium is opened; a failure quotes the platform's DOS
  // error number.
  if (int err = platform::ReadWholeFile(p.plain[1], bytes); err != platform::dos::Ok) {
    return Failure("cannot read " + p.plain[1] + " (DOS error " + std::to_string(err) + ")");
  }
  TBlockList data = DataListFromBytes(bytes);
  std::uint16_t type = ftype::Prg;
  if (!ParseType(p.Value("--type", "PRG"), type)) return UsageError("unknown --type");
  // REL is refused after parsing, because ParseType also serves the type command, which does
  // accept REL.
  if (type == ftype::Rel) return UsageError("REL files cannot be written to a disk");
  const std::string name = WrittenName(p, p.plain[1]);
  if (name.size() > 16) return UsageError("a C64 file name has at most 16 characters");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  // A GEOS file in CVT form brings its own entry.
  TDirEntry source{
      .Blocks = static_cast<std::int16_t>(ChainLength(data.get())), .Name = name, .FileType = type};
  const TDirEntry geos{.Name = ".GEO", .FileType = ftype::PcFile};
  // CvtEntry is given a placeholder entry of type PcFile. When the returned entry has any other
  // type, the bytes were taken as a CVT file and its entry is written; otherwise the plain entry
  // is used.
  auto cvtEntry = CvtEntry(geos, data.get(), true);
  const TDirEntry& entry = cvtEntry->FileType != ftype::PcFile ? *cvtEntry : source;
  // WriteFile's outcome is seen only through the status that Done checks.
  WriteFile(data.get(), entry, disk.medium);
  return Done(disk);
}

int CmdDelete(const ToolArgs& args) {
  if (int rc = ForOtherMedia("delete", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--exact", "--all"}));
  if (p.plain.size() != 2) return UsageError("delete takes a medium and a file name");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  const EntryList entries =
      FindEntriesToChange(disk.medium, NameArgument(p, 1), p.Has("--all"), "delete", rc);
  for (const auto& entry : entries) {
    // The status is cleared before each delete, so one failed entry does not mark the next. The
    // loop goes on after a failure, and rc keeps the last failure's code.
    SetStatus(status::Ok);
    DeleteFile(*entry, disk.medium);
    if (GetStatus() != status::Ok) rc = StatusError();
  }
  if (rc != 0) return rc;
  return Done(disk);
}

int CmdRename(const ToolArgs& args) {
  if (int rc = ForOtherMedia("rename", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--exact"}));
  if (p.plain.size() != 3) return UsageError("rename takes a medium, a file name and a new name");
  if (p.plain[2].size() > 16) return UsageError("a C64 file name has at most 16 characters");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  auto entry = FindMediumEntry(disk.medium, NameArgument(p, 1), rc);
  // A null entry means the lookup failed, and rc holds the exit code it set.
  if (!entry) return rc;
  if (disk.IsDrive()) {
    // A drive renames its own files: "R:NEW=OLD", the answer on its error channel. The old
    // name is the one found, so a pattern renames that file only.
    SendDosCommand(disk.medium.unit, "R:" + p.plain[2] + "=" + entry->Name);
    // When sending fails, the status stays set and Done reports it.
    if (GetStatus() == status::Ok) {
      std::string line;
      BusReadStatus(disk.medium.unit, line);
      SetStatus(status::Ok);
      if (DosErrorNumber(line) >= 20) {
        // Finish runs before the failure return, so --timing still prints on this path.
        disk.Finish();
        return Failure("the drive answers " + line);
      }
    }
  } else {
    // An image file is renamed through its path on the host.
    RenameFile(*entry, disk.medium.path, p.plain[2]);
  }
  return Done(disk);
}

int CmdType(const ToolArgs& args) {
  if (int rc = ForOtherMedia("type", args); rc >= 0) return rc;
  const ParsedArgs p =
      ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--lock", "--unlock", "--exact", "--all"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3) return UsageError("type takes a medium, a file name and a type");
  std::uint16_t type = 0;
  if (!ParseType(p.plain[2], type)) return UsageError("unknown type " + p.plain[2]);
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  int rc = 0;
  const EntryList entries =
      FindEntriesToChange(disk.medium, NameArgument(p, 1), p.Has("--all"), "change", rc);
  for (const auto& entry : entries) {
    // Both flags may be given, and --unlock is applied second, so --lock --unlock leaves the file
    // unlocked.
    std::uint8_t flags = entry->Flags;
    if (p.Has("--lock")) flags |= eflag::Locked;
    if (p.Has("--unlock")) flags &= static_cast<std::uint8_t>(~eflag::Locked);
    // As in delete, the status is cleared for each entry and rc keeps the last failure.
    SetStatus(status::Ok);
    SetFileType(*entry, disk.medium, type, flags);
    if (GetStatus() != status::Ok) rc = StatusError();
  }
  if (rc != 0) return rc;
  return Done(disk);
}

}  // namespace

// Lists the single-file commands with their help texts. A name argument may be a pattern, which
// each command handles as its text says.
std::vector<ToolCommand> FileCommands() {
  return {
      {"read", "read IMAGE|drive:UNIT NAME OUTFILE|FOLDER/ [--force] [DRIVE OPTIONS]\n"
               "    Copy the file NAME (byte for byte) out of the image; a GEOS file comes out\n"
               "    in CVT form. With a pattern, the first file that matches, as a drive loads\n"
               "    it; into a FOLDER/ (created when missing), every file that matches, named\n"
               "    as copy names them (NAME.PRG, then NAME.000, ...) and printed one a line.\n"
               "    --force overwrites the files that were in the folder before.",
       CmdRead},
      {"write", "write IMAGE|drive:UNIT INFILE [--name NAME] [--type PRG|SEQ|USR|DEL]\n"
                "    Store INFILE in the image under NAME (default: the file's name, cut to 16\n"
                "    characters). A GEOS file in CVT form is rebuilt as the GEOS file it holds.",
       CmdWrite},
      {"delete", "delete IMAGE|drive:UNIT NAME [--all]\n"
                 "    Scratch the file and free its blocks. A pattern that matches several\n"
                 "    files needs --all to scratch them all.",
       CmdDelete},
      {"rename", "rename IMAGE|drive:UNIT NAME NEWNAME\n"
                 "    Rename a file (upper-cased, except GEOS files); a pattern renames the\n"
                 "    first file that matches.",
       CmdRename},
      {"type", "type IMAGE|drive:UNIT NAME PRG|SEQ|USR|REL|DEL [--lock|--unlock] [--all]\n"
               "    Change the file's type, and lock or unlock it. A pattern that matches\n"
               "    several files needs --all to change them all.",
       CmdType},
  };
}
