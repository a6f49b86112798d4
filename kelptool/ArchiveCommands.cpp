// kelptool commands over T64 tape archives: the archive versions of dir, read, write,
// delete, rename, type, new, rename-disk (the tape name) and validate (the archive check).
#include <cstdio>

#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "kelptool/JsonListing.h"
#include "kelptool/Listing.h"
#include "kelptool/MediumTools.h"
#include "kelptool/NameLookup.h"
#include "kelptool/ReadFiles.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

int Done(bool ok) {
  return ok && GetStatus() == status::Ok ? 0 : StatusError();
}

int Dir(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 1) return UsageError("dir takes one medium");
  auto dir = ReadT64Directory(medium.path);
  if (!dir) {
    if (GetStatus() == status::Ok) SetStatus(status::CannotOpen);
    return StatusError();
  }
  const std::string listing =
      p.Has("--json") ? FormatJsonListing(*dir, medium) : FormatListing(*dir);
  std::fputs(listing.c_str(), stdout);
  return 0;
}

int Read(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 3) return UsageError("read takes a medium, a file name and an output file");
  return ReadSelected(medium, NameArgument(p, 1), p.plain[2], p.Has("--force"));
}

int Write(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 2) return UsageError("write takes a medium and an input file");
  std::uint16_t type = ftype::Prg;
  if (!ParseTypeName(p.Value("--type", "PRG"), true, type) || type == ftype::Rel) {
    return UsageError("--type must be PRG, SEQ, USR, DEL or FRO for a tape archive");
  }
  const std::string name = WrittenName(p, p.plain[1]);
  if (name.size() > 16) return UsageError("a C64 file name has at most 16 characters");
  std::string bytes;
  if (int err = platform::ReadWholeFile(p.plain[1], bytes); err != platform::dos::Ok) {
    return Failure("cannot read " + p.plain[1] + " (DOS error " + std::to_string(err) + ")");
  }
  TBlockList data = DataListFromBytes(bytes);
  const TDirEntry entry{
      .Blocks = static_cast<std::int16_t>(ChainLength(data.get())), .Name = name, .FileType = type};
  return Done(AddToT64(1, data.get(), entry, medium.path));
}

int Delete(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 2) return UsageError("delete takes a medium and a file name");
  int rc = 0;
  const EntryList entries =
      FindEntriesToChange(medium, NameArgument(p, 1), p.Has("--all"), "delete", rc);
  for (const auto& entry : entries) {
    SetStatus(status::Ok);
    if (Done(DeleteFromT64(*entry, medium.path)) != 0) rc = 1;
  }
  return rc;
}

int Rename(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 3) return UsageError("rename takes a medium, a file name and a new name");
  if (p.plain[2].size() > 16) return UsageError("a C64 file name has at most 16 characters");
  int rc = 0;
  auto entry = FindMediumEntry(medium, NameArgument(p, 1), rc);
  if (!entry) return rc;
  return Done(RenameInT64(*entry, p.plain[2], medium.path));
}

int Type(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 3) return UsageError("type takes a medium, a file name and a type");
  if (p.Has("--lock") || p.Has("--unlock")) {
    return UsageError("files in a tape archive have no lock");
  }
  std::uint16_t type = 0;
  if (!ParseTypeName(p.plain[2], false, type) || type == ftype::Rel) {
    return UsageError("the type must be PRG, SEQ, USR or DEL for a tape archive");
  }
  int rc = 0;
  const EntryList entries =
      FindEntriesToChange(medium, NameArgument(p, 1), p.Has("--all"), "change", rc);
  for (const auto& entry : entries) {
    SetStatus(status::Ok);
    if (entry->FileType == ftype::Frozen) {
      rc = Failure("\"" + PrintableName(entry->Name) + "\" is frozen and keeps its type");
    } else if (Done(SetT64FileType(*entry, medium.path, type)) != 0) {
      rc = 1;
    }
  }
  return rc;
}

int New(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.empty() || p.plain.size() > 2) return UsageError("new takes an archive and a name");
  if (p.plain.size() == 2 && p.plain[1].size() > 24) {
    return UsageError("a tape name has at most 24 characters");
  }
  if (!CreateT64(medium.path)) return StatusError();
  return p.plain.size() == 2 ? Done(RenameTape(medium.path, p.plain[1])) : 0;
}

int RenameDisk(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 2) return UsageError("rename-disk takes a medium and a new name");
  if (p.plain[1].size() > 24) return UsageError("a tape name has at most 24 characters");
  return Done(RenameTape(medium.path, p.plain[1]));
}

int Validate(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 1) return UsageError("validate takes one medium");
  if (p.Has("--check")) return UsageError("a tape archive is always repaired when checked");
  SetStatus(status::Ok);
  if (CheckT64(medium.path)) return 0;
  if (GetStatus() != status::Ok) return StatusError();
  return Failure(medium.path + ": the archive cannot be read whole");
}

}  // namespace

int ArchiveCommand(const std::string& command, const MediumRef& medium, const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, {"--name", "--type", "--tracks", "--ext"},
                                 {"--lock", "--unlock", "--check", "--errors", "--exact", "--all",
                                  "--force", "--json"});
  if (!p.bad.empty()) return UsageError(p.bad);
  SetStatus(status::Ok);
  if (command == "dir") return Dir(medium, p);
  if (command == "read") return Read(medium, p);
  if (command == "write") return Write(medium, p);
  if (command == "delete") return Delete(medium, p);
  if (command == "rename") return Rename(medium, p);
  if (command == "type") return Type(medium, p);
  if (command == "new") return New(medium, p);
  if (command == "rename-disk") return RenameDisk(medium, p);
  if (command == "validate") return Validate(medium, p);
  return UsageError(command + " does not work on a tape archive");
}
