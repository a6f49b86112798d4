// kelptool commands over PC folders: the folder versions of dir, read, write (plain file or
// P00 container), delete and rename. Files are named as the PC panel lists them: plain
// files by their host name, containers by the C64 name they hold.
#include <cstdio>

#include "platform/Status.h"
#include "formats/PcFiles.h"
#include "kelptool/JsonListing.h"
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
  auto dir = ReadPCDirectory(medium.path);
  if (p.Has("--json")) {
    std::fputs(FormatJsonListing(*dir, medium).c_str(), stdout);
    return 0;
  }
  for (const auto& e : dir->Entries) {
    std::printf("%-5d \"%s\" %s\n", e->Blocks, e->Name.c_str(),
                TypeName(e->FileType, true).c_str());
  }
  std::printf("%d BLOCKS FREE.\n", dir->BlocksFree);
  return 0;
}

int Read(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 3) return UsageError("read takes a medium, a file name and an output file");
  return ReadSelected(medium, NameArgument(p, 1), p.plain[2], p.Has("--force"));
}

int Write(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 2) return UsageError("write takes a medium and an input file");
  std::uint16_t type = ftype::Prg;
  if (!ParseTypeName(p.Value("--type", "PRG"), true, type)) return UsageError("unknown --type");
  const std::string name = WrittenName(p, p.plain[1]);
  if (name.size() > 16) return UsageError("a C64 file name has at most 16 characters");
  std::string bytes;
  if (int err = platform::ReadWholeFile(p.plain[1], bytes); err != platform::dos::Ok) {
    return Failure("cannot read " + p.plain[1] + " (DOS error " + std::to_string(err) + ")");
  }
  TBlockList data = DataListFromBytes(bytes);
  const TDirEntry entry{
      .Blocks = static_cast<std::int16_t>(ChainLength(data.get())), .Name = name, .FileType = type};
  std::string written;
  const bool ok = p.Has("--p00") ? WriteContainer(medium.path, entry, data.get(), &written)
                                 : WritePlainFile(medium.path, entry, data.get(), &written);
  if (!ok) return StatusError();
  std::printf("%s\n", written.c_str());
  return 0;
}

int Delete(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 2) return UsageError("delete takes a medium and a file name");
  int rc = 0;
  const EntryList entries =
      FindEntriesToChange(medium, NameArgument(p, 1), p.Has("--all"), "delete", rc);
  for (const auto& entry : entries) {
    SetStatus(status::Ok);
    if (Done(DeletePCFile(medium.path, *entry)) != 0) rc = 1;
  }
  return rc;
}

int Rename(const MediumRef& medium, const ParsedArgs& p) {
  if (p.plain.size() != 3) return UsageError("rename takes a medium, a file name and a new name");
  int rc = 0;
  auto entry = FindMediumEntry(medium, NameArgument(p, 1), rc);
  if (!entry) return rc;
  if (entry->FileType == ftype::PcDrive) return Failure("a place cannot be renamed");
  return Done(RenamePCFile(medium.path, *entry, p.plain[2]));
}

}  // namespace

int PcCommand(const std::string& command, const MediumRef& medium, const ToolArgs& args) {
  const ParsedArgs p =
      ParseArgs(args, {"--name", "--type"}, {"--p00", "--exact", "--all", "--force", "--json"});
  if (!p.bad.empty()) return UsageError(p.bad);
  SetStatus(status::Ok);
  if (command == "dir") return Dir(medium, p);
  if (command == "read") return Read(medium, p);
  if (command == "write") return Write(medium, p);
  if (command == "delete") return Delete(medium, p);
  if (command == "rename") return Rename(medium, p);
  return UsageError(command + " does not work on a PC folder");
}
