// kelptool undelete and sort: the scratched files of a disk listed or brought back, as the
// undelete window does, and a directory sorted as the directory editor sorts it.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "cbmfs/Directory.h"
#include "cbmfs/DirectoryOrder.h"
#include "cbmfs/Undelete.h"
#include "formats/T64Archive.h"
#include "model/DirOrder.h"
#include "kelptool/DriveSession.h"
#include "kelptool/Listing.h"
#include "kelptool/MediumTools.h"
#include "kelptool/NameLookup.h"
#include "kelptool/Tool.h"
#include "model/FileType.h"
#include "platform/Status.h"

namespace {

// Each line shows the blocks left-aligned in five columns, the name and the type name; the type is
// the one ReadScratched guessed.
void PrintScratched(const TDirectory& dir) {
  for (const auto& e : dir.Entries) {
    std::printf("%-5d \"%s\" %s (guessed)\n", e->Blocks, PrintableName(e->Name).c_str(),
                TypeName(e->FileType, true).c_str());
  }
}

// Lists a disk's scratched entries, or restores those that NAME selects. Every return after a
// successful Open first calls disk.Finish.
int CmdUndelete(const ToolArgs& args) {
  const ParsedArgs p =
      ParseArgs(args, DriveValueOptions(), WithDriveFlags({"--exact", "--all", "--yes"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.empty() || p.plain.size() > 2) {
    return UsageError("undelete takes a medium and optionally a file name");
  }
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  SetStatus(status::Ok);
  // The status is reset so that a leftover status is not taken for a failed read.
  auto dir = ReadScratched(disk.medium);
  if (!dir || GetStatus() != status::Ok) {
    if (GetStatus() == status::Ok) SetStatus(status::CannotOpenMedium);
    const int rc = StatusError();
    disk.Finish();
    return rc;
  }
  if (p.plain.size() == 1) {
    PrintScratched(*dir);
    disk.Finish();
    return 0;
  }
  const NameArg name = NameArgument(p, 1);
  // The pointers point into dir->Entries, which outlives the UndeleteFiles call below.
  std::vector<const TDirEntry*> chosen;
  for (const auto& e : dir->Entries) {
    if (name.Selects(*e)) chosen.push_back(e.get());
  }
  if (chosen.empty()) {
    disk.Finish();
    return Failure("no scratched file matches \"" + PrintableName(name.text) + "\" in " +
                   MediumLabel(disk.medium));
  }
  // Several matches without --all end with exit code 2, like a usage error, after the disk is
  // finished.
  if (chosen.size() > 1 && !p.Has("--all")) {
    disk.Finish();
    std::fprintf(stderr, "kelptool: %zu scratched files match \"%s\"; add --all to restore them all\n",
                 chosen.size(), PrintableName(name.text).c_str());
    return 2;
  }
  // This counts both the mismatched counts that were declined and the files refused outright. Any
  // of them makes the exit code 1, even when others were restored.
  int refused = 0;
  UndeleteQuestions questions;
  // This is called with the number of blocks traced along the file's chain. With --yes that number
  // is accepted; otherwise the file is skipped and reported.
  questions.acceptCount = [&](const TDirEntry& e, int counted) {
    if (p.Has("--yes")) return true;
    std::fprintf(stderr,
                 "kelptool: \"%s\": %d blocks can be traced, the entry says %d; --yes restores "
                 "it with %d\n",
                 PrintableName(e.Name).c_str(), counted, e.Blocks, counted);
    ++refused;
    return false;
  };
  // A reason of BadBlock gets its own message; every other reason is reported as blocks in use or
  // a broken chain.
  questions.refused = [&](const TDirEntry& e, std::uint8_t reason) {
    std::fprintf(stderr, "kelptool: \"%s\" cannot be restored: %s\n",
                 PrintableName(e.Name).c_str(),
                 reason == status::BadBlock ? "a block of it cannot be read"
                                            : "its blocks are in use or its chain is broken");
    ++refused;
  };
  const int restored = UndeleteFiles(disk.medium, chosen, questions);
  // Any status left after the restore fails the whole command, and the restored count is not
  // printed.
  if (GetStatus() != status::Ok) {
    const int rc = StatusError();
    disk.Finish();
    return rc;
  }
  std::printf("%d file%s restored\n", restored, restored == 1 ? "" : "s");
  disk.Finish();
  return refused > 0 ? 1 : 0;
}

// Sorts a directory by the --by key and writes the new order back.
int CmdSort(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--by"}), WithDriveFlags({"--descending"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 1) return UsageError("sort takes a medium");
  static const std::pair<const char*, DirSortKey> kKeys[] = {
      {"name", DirSortKey::Name}, {"type", DirSortKey::Type}, {"blocks", DirSortKey::Blocks}};
  const std::string by = p.Value("--by", "name");
  const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&](const auto& k) { return by == k.first; });
  if (key == std::end(kKeys)) return UsageError("--by takes name, type or blocks");
  const bool descending = p.Has("--descending");
  SetStatus(status::Ok);
  const MediumRef medium = ParseMedium(p.plain[0]);
  // A tape archive is read, sorted and written through its own T64 routines; no DiskTarget is
  // opened, so there is nothing to finish.
  if (medium.kind == MediumKind::Tape) {
    auto dir = ReadT64Directory(medium.path);
    if (!dir) return GetStatus() != status::Ok ? StatusError() : Failure("cannot open " + medium.path);
    SortDirectory(dir->Entries, key->second, descending);
    return WriteT64Order(dir->Entries, medium.path) ? 0 : StatusError();
  }
  DiskTarget disk;
  if (int rc = disk.Open(p.plain[0], p); rc >= 0) return rc;
  auto dir = ReadDirectory(disk.medium);
  // Reaching the end of the data while reading the directory is the normal end, not a failure.
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  if (!dir || GetStatus() != status::Ok) {
    SetStatusIfClear(status::CannotOpenMedium);
    const int rc = StatusError();
    disk.Finish();
    return rc;
  }
  SortDirectory(dir->Entries, key->second, descending);
  // WriteDirectoryOrder returns nothing, so success is judged from the status afterwards.
  WriteDirectoryOrder(disk.medium, dir->Entries);
  const int rc = GetStatus() != status::Ok ? StatusError() : 0;
  disk.Finish();
  return rc;
}

}  // namespace

std::vector<ToolCommand> DirectoryCommands() {
  return {
      {"undelete", "undelete IMAGE|drive:UNIT [NAME] [--all] [--yes]\n"
                   "    Without NAME, list the scratched files with their guessed types. With\n"
                   "    NAME, restore it: its blocks are claimed in the BAM and its entry closed.\n"
                   "    A file whose blocks are in use by now is refused and nothing changes;\n"
                   "    a file whose chain holds another number of blocks than its entry says\n"
                   "    is restored only with --yes. A pattern matching several needs --all.",
       CmdUndelete},
      {"sort", "sort IMAGE|TAPE.t64|drive:UNIT [--by name|type|blocks] [--descending]\n"
               "    Rewrite the directory in the order of the names (default), the type names\n"
               "    or the sizes, as the directory editor sorts. The files stay where they are;\n"
               "    each entry keeps its bytes.",
       CmdSort},
  };
}
