// kelptool commands between media and over the file list catalogue: copy one file from any
// medium to any other, add a medium's files or a medium line to a catalogue.
#include <cstdio>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "kelptool/DriveSession.h"
#include "kelptool/Listing.h"
#include "kelptool/MediumTools.h"
#include "kelptool/NameLookup.h"
#include "kelptool/Tool.h"
#include "model/FileList.h"
#include "model/FileType.h"

namespace {

// Copies every file that NAME matches from the source to the target. Helpers here return an exit
// code of 0 or more to stop on, and a negative value to go on.
int CmdCopy(const ToolArgs& args) {
  const ParsedArgs p =
      ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--p00", "--exact"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3)
    return UsageError("copy takes a source medium, a file name and a target");
  MediumRef source = ParseMedium(p.plain[0]);
  MediumRef target = ParseMedium(p.plain[2]);
  // One bus session serves both sides when either is a drive.
  DriveSession session;
  if (source.kind == MediumKind::Drive || target.kind == MediumKind::Drive) {
    // Both units are checked before the bus session starts, so a bad unit ends the command without
    // touching the bus.
    for (MediumRef* ref : {&source, &target}) {
      if (ref->kind != MediumKind::Drive) continue;
      if (int rc = ParseUnit(ref->path, ref->unit); rc >= 0) return rc;
    }
    if (int rc = session.Start(p); rc >= 0) return rc;
    for (const MediumRef* ref : {&source, &target}) {
      if (ref->kind == MediumKind::Drive) session.WaitReady(ref->unit);
    }
    // Both sides get the session's flags, even a side that is not a drive.
    source.flags = target.flags = session.Flags();
  }
  // This is checked after ParseMedium, so --p00 with an image or drive target is refused.
  if (p.Has("--p00")) {
    if (target.kind != MediumKind::PcFolder) return UsageError("--p00 needs a PC folder as target");
    target.kind = MediumKind::PcContainers;
  }
  int rc = 0;
  // An empty list ends the command with the exit code FindMediumEntries left in rc.
  const EntryList entries = FindMediumEntries(source, NameArgument(p, 1), rc);
  if (entries.empty()) return rc;
  // Clearing the status keeps one left over from the lookup from being taken for a failure to read
  // the target.
  SetStatus(status::Ok);
  auto targetDir = ReadMediumDirectory(target);
  if (!targetDir) return StatusError();
  // The free count is kept locally and lowered after each copy, so later files are checked against
  // the room used earlier in this run. Example: with 10 blocks free, files of 6 and 5 blocks give
  // one copy and one refusal.
  std::int32_t blocksFree = targetDir->BlocksFree;
  // Every file that matches; one that cannot go is reported and the others still go.
  int remaining = static_cast<int>(entries.size());
  const bool fromDisk = source.kind == MediumKind::Image || source.kind == MediumKind::Drive;
  for (const auto& entry : entries) {
    const std::string quoted = "\"" + PrintableName(entry->Name) + "\": ";
    if (!CopyTypeAllowed(source.kind, target.kind, entry->FileType)) {
      rc = Failure(quoted + "a file of type " + TypeName(entry->FileType, true) +
                   " cannot be copied there");
    } else if (fromDisk && entry->FileType != ftype::Del && entry->Track == 0) {
      // No file behind the entry (a loader's extra name, a line of a listing's art): the
      // copy would quietly write nothing.
      rc = Failure(quoted + "no data on the disk (its entry points at track 0); nothing copied");
    } else if (blocksFree < entry->Blocks) {
      rc = Failure(quoted + "not enough room on " + p.plain[2] + " for " +
                   std::to_string(entry->Blocks) + " blocks");
    } else if (!CopyEntry(source, *entry, target, remaining)) {
      // The prefix is printed without a newline; StatusError then finishes the same line with the
      // status text.
      std::fputs(("kelptool: " + quoted).c_str(), stderr);
      rc = StatusError();
    } else {
      blocksFree -= entry->Blocks;
    }
    --remaining;
  }
  // rc holds the code of the last failure; Finish is reached only when every file went.
  if (rc != 0) return rc;
  session.Finish();
  return 0;
}

// find_last_of gives npos when there is no '/', and npos+1 wraps to 0, so the whole path is kept:
// "a.d64" stays "a.d64", and "img/a.d64" gives "a.d64".
std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

int CmdCatalog(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, {"--sort"}, {});
  if (!p.bad.empty()) return UsageError(p.bad);
  long sort = 1;
  // --sort is checked before the subcommand, so a bad value is a usage error in both forms.
  if (!ParseNumber(p.Value("--sort", "1"), 1, 5, sort)) return UsageError("--sort takes 1 to 5");
  const auto sortMode = static_cast<std::uint16_t>(sort);
  if (p.plain.size() == 3 && p.plain[0] == "add") {
    const MediumRef medium = ParseMedium(p.plain[2]);
    SetStatus(status::Ok);
    auto dir = ReadMediumDirectory(medium);
    if (!dir || GetStatus() != status::Ok) {
      // A read that failed without setting a status gets CannotOpenMedium, so StatusError has
      // something to print.
      if (GetStatus() == status::Ok) SetStatus(status::CannotOpenMedium);
      return StatusError();
    }
    if (dir->Entries.Empty()) return Failure(p.plain[2] + ": the listing is empty");
    // A folder path ends in '/', which would give an empty base name, so folders are named "DOS"
    // instead. A drive is named by its disk header.
    std::string mediumName = BaseName(medium.path);
    if (medium.kind == MediumKind::PcFolder) mediumName = "DOS";
    if (medium.kind == MediumKind::Drive) mediumName = dir->Header;
    // The list is filled between Init and Done, and only Done's result says whether the catalogue
    // file was written.
    auto list = TFileList::Init(p.plain[1], sortMode);
    for (const auto& e : dir->Entries) list->AddEntry(*e, mediumName);
    if (!list->Done()) return Failure("cannot write the catalogue " + p.plain[1]);
    return 0;
  }
  if (p.plain.size() == 4 && p.plain[0] == "medium") {
    auto list = TFileList::Init(p.plain[1], sortMode);
    list->AddMedium(p.plain[2], p.plain[3]);
    if (!list->Done()) return Failure("cannot write the catalogue " + p.plain[1]);
    return 0;
  }
  return UsageError("catalog add LIST MEDIUM, or catalog medium LIST NAME MEDIUMNAME");
}

}  // namespace

std::vector<ToolCommand> TransferCommands() {
  return {
      {"copy",
       "copy SOURCE NAME TARGET [--p00]\n"
       "    Copy the file NAME, or every file a pattern matches, between any two media\n"
       "    (disk image, .t64 archive, PC folder ending in '/', drive:UNIT). Into a PC\n"
       "    folder a file becomes a plain file named after the C64 name and type\n"
       "    (NAME.PRG, then NAME.000, ...), or with --p00 a P00 container; GEOS files\n"
       "    in CVT form stay plain .GEO files there and get\n"
       "    their GEOS entry back on an image. REL files go only to PC folders.",
       CmdCopy},
      {"catalog",
       "catalog add LIST MEDIUM [--sort N]\n"
       "catalog medium LIST NAME MEDIUMNAME [--sort N]\n"
       "    Add every file of MEDIUM, or one line for a medium, to the file list\n"
       "    catalogue LIST and write it sorted: 1 by name (default), 2 by type,\n"
       "    3 by size, 4 by medium, 5 in file order.",
       CmdCatalog},
  };
}
