// kelptool commands over disk images: listing, creating, renaming.
#include <cstdio>
#include <string>

#include "platform/Status.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/Directory.h"
#include "cbmfs/Validate.h"
#include "cbmfs/WholeImage.h"
#include "bus/Bus.h"
#include "kelptool/DriveSession.h"
#include "kelptool/JsonListing.h"
#include "kelptool/Listing.h"
#include "media/DosCommand.h"
#include "kelptool/MediumTools.h"
#include "kelptool/Tool.h"
#include "media/D64Image.h"
#include "media/Floppy1541.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

// A non-negative code from ForOtherMedia means another medium handled the command, and that code
// is the exit code; every command here starts this way.
int CmdDir(const ToolArgs& args) {
  if (int rc = ForOtherMedia("dir", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--json"}));
  if (p.plain.size() != 1) return UsageError("dir takes one medium");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  std::int64_t size = 0;
  // Only an image file is checked: a size that D64VariantLabel cannot place (label "[unknown ]")
  // is refused before anything is read. A drive, or an image whose size cannot be read, goes
  // straight to ReadDirectory.
  if (!disk.IsDrive() && platform::FileSize(disk.medium.path, size) == platform::dos::Ok &&
      D64VariantLabel(size) == "[unknown ]") {
    return Failure(disk.medium.path + ": " + std::to_string(size) +
                   " bytes is not the size of a D64 image");
  }
  auto dir = ReadDirectory(disk.medium);
  // A null directory and a directory read with a non-Ok status both end as a status error.
  if (!dir || GetStatus() != status::Ok) return StatusError();
  const std::string listing =
      p.Has("--json") ? FormatJsonListing(*dir, disk.medium) : FormatListing(*dir);
  std::fputs(listing.c_str(), stdout);
  // With --json the timing line goes to standard error, so standard output holds the JSON document
  // alone.
  disk.Finish(p.Has("--json") ? stderr : stdout);
  return 0;
}

int CmdNew(const ToolArgs& args) {
  if (int rc = ForOtherMedia("new", args); rc >= 0) return rc;
  // new only writes an image file, so it takes none of the drive options.
  const ParsedArgs p = ParseArgs(args, {"--tracks", "--ext"}, {"--errors"});
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("new takes an image and a disk name");
  // The defaults are 35 tracks and the SpeedDOS layout. --ext is checked even for 35 tracks, but
  // there the flags stay 0 and it has no effect.
  const std::string tracks = p.Value("--tracks", "35");
  const std::string ext = p.Value("--ext", "speeddos");
  if (tracks != "35" && tracks != "40") return UsageError("--tracks must be 35 or 40");
  if (ext != "speeddos" && ext != "dolphin") return UsageError("--ext must be speeddos or dolphin");
  std::uint16_t flags = 0;
  if (tracks == "40") {
    // For example --tracks 40 --ext dolphin gives Tracks40 | Dolphin40, and --tracks 40 alone
    // gives Tracks40 | SpeedDos40.
    flags = mflag::Tracks40 | (ext == "dolphin" ? mflag::Dolphin40 : mflag::SpeedDos40);
  }
  std::string name = p.plain[1];
  std::string id;
  // The text is split at the first comma: "GAMES,01" gives name "GAMES" and ID "01", and "GAMES"
  // gives an empty ID. Later commas stay in the ID, so "A,B,C" gives ID "B,C", which the length
  // check refuses.
  if (auto comma = name.find(','); comma != std::string::npos) {
    id = name.substr(comma + 1);
    name = name.substr(0, comma);
  }
  if (name.size() > 16) return UsageError("a disk name has at most 16 characters");
  if (id.size() > 2) return UsageError("a disk ID has at most 2 characters");
  TBlockList blocks = BuildEmptyImage(name, id, flags);
  // --errors is handed to WriteImage, which adds the error-byte area.
  if (!WriteImage(p.plain[0], blocks.get(), p.Has("--errors"))) return StatusError();
  return 0;
}

int CmdValidate(const ToolArgs& args) {
  if (int rc = ForOtherMedia("validate", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--check"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 1) return UsageError("validate takes one medium");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  // This is checked after the medium is open, because only then is it known whether the medium is
  // a drive.
  if (disk.IsDrive() && p.Has("--check")) return UsageError("--check works on images only");
  std::vector<ValidationReport> reports;
  // A drive is validated by unit and access-method flags, an image through its medium with the
  // --check choice. Reports are printed before completion is checked, so what was found is shown
  // even when the walk stops early.
  const bool completed = disk.IsDrive() ? ValidateDisk(disk.medium.unit, disk.medium.flags, reports)
                                        : ValidateBlocks(disk.medium, p.Has("--check"), reports);
  for (const ValidationReport& r : reports) std::printf("%s\n", FormatReport(r).c_str());
  if (!completed) {
    if (GetStatus() != status::Ok) return StatusError();
    // The walk stopped while the status stayed Ok, so there is no status to report and a plain
    // failure is given instead.
    return Failure("the directory could not be walked to its end");
  }
  if (GetStatus() != status::Ok) return StatusError();
  // Method 1 is --speed 1, which Start stores unchanged as the flags. Clearing the status after
  // the read drops the end-of-data status the read leaves, and DOS numbers below 20 count as
  // success.
  if (disk.IsDrive() && (disk.medium.flags & mflag::MethodMask) == 1) {
    // The drive's DOS did the work; its verdict is on the error channel.
    std::string line;
    BusReadStatus(disk.medium.unit, line);
    SetStatus(status::Ok);
    if (DosErrorNumber(line) >= 20) return Failure("the drive answers " + line);
  }
  disk.Finish();
  return 0;
}

int CmdWipe(const ToolArgs& args) {
  if (int rc = ForOtherMedia("wipe", args); rc >= 0) return rc;
  // wipe bypasses ParseArgs, so any option counts as an extra argument and is refused by this
  // count.
  if (args.size() != 1) return UsageError("wipe takes one image");
  if (!WipeImage(args[0], 0)) return StatusError();
  return 0;
}

int CmdRenameDisk(const ToolArgs& args) {
  if (int rc = ForOtherMedia("rename-disk", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, DriveValueOptions(), DriveFlagOptions());
  if (p.plain.size() != 2) return UsageError("rename-disk takes a medium and a new name");
  // The name length is checked before the medium is opened, so a name that is too long never
  // reaches a drive.
  if (p.plain[1].size() > 16) return UsageError("a disk name has at most 16 characters");
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  if (!RenameDisk(disk.medium, p.plain[1])) return StatusError();
  disk.Finish();
  return 0;
}

}  // namespace

// Each entry holds the command name, the help text and the handler that gets the remaining
// arguments.
std::vector<ToolCommand> DiskCommands() {
  return {
      {"dir", "dir IMAGE.d64|drive:UNIT [--json] [DRIVE OPTIONS]\n"
              "    List the directory: the disk name and ID, one line per file (blocks, name,\n"
              "    type; '*' marks an unclosed file, '<' a locked one) and the free blocks.\n"
              "    Bytes outside 0x20..0x7E in names print as {$xx}.\n"
              "    --json prints the same as one JSON document, for any medium:\n"
              "      {\"medium\": \"image\"|\"drive\"|\"tape\"|\"folder\", \"path\": TEXT,\n"
              "       \"name\": TEXT, \"name_hex\": HEX, \"id\": TEXT, \"dos_type\": TEXT,\n"
              "       \"id_field\": TEXT (the five characters after the name, \"00 2A\"),\n"
              "       \"blocks_free\": N, \"entries\": [{\"name\": TEXT, \"name_hex\": HEX,\n"
              "       \"type\": \"PRG\"|..., \"flags\": {\"unclosed\": BOOL, \"locked\": BOOL},\n"
              "       \"blocks\": N, \"track\": N, \"sector\": N}, ...]}\n"
              "    TEXT is the name as listed, HEX its bytes; a fact the medium does not have\n"
              "    is null (a tape has no ID, DOS type, track or sector; a folder no name).",
       CmdDir},
      {"new", "new IMAGE.d64 NAME[,ID] [--tracks 35|40] [--ext speeddos|dolphin] [--errors]\n"
              "    Create an empty formatted image. 40 tracks keep the free blocks of tracks\n"
              "    36 to 40 in the SpeedDOS layout (default) or the Dolphin DOS layout.\n"
              "    --errors adds the error-byte area (every block good).",
       CmdNew},
      {"validate", "validate IMAGE|drive:UNIT [--check]\n"
                   "    Rebuild the BAM from the files the directory really holds, fix wrong block\n"
                   "    counts and remove unclosed files, printing what was found; --check only\n"
                   "    reports. The exit status is 0 when the whole directory was walked. On a\n"
                   "    drive with --speed 1 the drive's own \"V\" does the work; with --speed 3 a\n"
                   "    1541, 1570 or 1571 is repaired through the track reader and reports nothing.",
       CmdValidate},
      {"wipe", "wipe IMAGE\n"
               "    Zero every free block and the bytes after the end of each file.",
       CmdWipe},
      {"rename-disk", "rename-disk IMAGE.d64|drive:UNIT NEWNAME\n"
                      "    Give the disk a new name (upper-cased, at most 16 characters); the ID\n"
                      "    stays.",
       CmdRenameDisk},
  };
}
