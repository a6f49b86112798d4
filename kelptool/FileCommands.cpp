// kelptool commands over single files: read, write, delete, rename and retype.
#include <cstdio>
#include <string>

#include "bus/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "kelptool/Listing.h"
#include "kelptool/MediumTools.h"
#include "kelptool/Tool.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

// The first entry of the image's listing with exactly this name.
std::unique_ptr<TDirEntry> FindEntry(const std::string& image, const std::string& name,
                                     int& exitCode) {
  auto dir = ReadDirectory(0, 0, image);
  if (!dir || GetStatus() != status::Ok) {
    exitCode = StatusError();
    return nullptr;
  }
  for (const auto& e : dir->Entries) {
    if (e->Name == name) return e->Copy();
  }
  exitCode = Failure("no file named \"" + PrintableName(name) + "\" in " + image);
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

int ImageOnly(const std::string& arg, MediumArg& medium) {
  medium = ParseMedium(arg);
  if (medium.kind != MediumKind::Image) return UsageError("not a disk image: " + arg);
  return 0;
}

int CmdRead(const ToolArgs& args) {
  if (int rc = ForOtherMedia("read", args); rc >= 0) return rc;
  if (args.size() != 3) return UsageError("read takes a medium, a file name and an output file");
  MediumArg medium;
  if (int rc = ImageOnly(args[0], medium)) return rc;
  int rc = 0;
  auto entry = FindEntry(medium.path, args[1], rc);
  if (!entry) return rc;
  TBlockList data = ReadFile(*entry, 0, 0, medium.path);
  if (GetStatus() != status::Ok) return StatusError();
  if (int err = platform::WriteWholeFile(args[2], BytesFromDataList(data.get()));
      err != platform::dos::Ok) {
    return Failure("cannot write " + args[2] + " (DOS error " + std::to_string(err) + ")");
  }
  return 0;
}

int CmdWrite(const ToolArgs& args) {
  if (int rc = ForOtherMedia("write", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, {"--name", "--type"}, {});
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("write takes a medium and an input file");
  MediumArg medium;
  if (int rc = ImageOnly(p.plain[0], medium)) return rc;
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
  // A GEOS file in CVT form brings its own entry.
  TDirEntry source(static_cast<std::int16_t>(ChainLength(data.get())), name, type, 0, 0, 0,
                   nullptr, 0, 0, 0);
  const TDirEntry geos(0, ".GEO", ftype::PcFile, 0, 0, 0, nullptr, 0, 0, 0);
  auto cvtEntry = CvtEntry(geos, data.get(), true);
  const TDirEntry& entry = cvtEntry->FileType != ftype::PcFile ? *cvtEntry : source;
  WriteFile(data.get(), entry, 0, 0, medium.path);
  if (GetStatus() != status::Ok) return StatusError();
  return 0;
}

int CmdDelete(const ToolArgs& args) {
  if (int rc = ForOtherMedia("delete", args); rc >= 0) return rc;
  if (args.size() != 2) return UsageError("delete takes a medium and a file name");
  MediumArg medium;
  if (int rc = ImageOnly(args[0], medium)) return rc;
  int rc = 0;
  auto entry = FindEntry(medium.path, args[1], rc);
  if (!entry) return rc;
  DeleteFile(*entry, 0, 0, medium.path);
  return GetStatus() != status::Ok ? StatusError() : 0;
}

int CmdRename(const ToolArgs& args) {
  if (int rc = ForOtherMedia("rename", args); rc >= 0) return rc;
  if (args.size() != 3) return UsageError("rename takes a medium, a file name and a new name");
  if (args[2].size() > 16) return UsageError("a C64 file name has at most 16 characters");
  MediumArg medium;
  if (int rc = ImageOnly(args[0], medium)) return rc;
  int rc = 0;
  auto entry = FindEntry(medium.path, args[1], rc);
  if (!entry) return rc;
  RenameFile(*entry, medium.path, args[2]);
  return GetStatus() != status::Ok ? StatusError() : 0;
}

int CmdType(const ToolArgs& args) {
  if (int rc = ForOtherMedia("type", args); rc >= 0) return rc;
  const ParsedArgs p = ParseArgs(args, {}, {"--lock", "--unlock"});
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3) return UsageError("type takes a medium, a file name and a type");
  std::uint16_t type = 0;
  if (!ParseType(p.plain[2], type)) return UsageError("unknown type " + p.plain[2]);
  MediumArg medium;
  if (int rc = ImageOnly(p.plain[0], medium)) return rc;
  int rc = 0;
  auto entry = FindEntry(medium.path, p.plain[1], rc);
  if (!entry) return rc;
  std::uint8_t flags = entry->Flags;
  if (p.Has("--lock")) flags |= eflag::Locked;
  if (p.Has("--unlock")) flags &= static_cast<std::uint8_t>(~eflag::Locked);
  SetFileType(*entry, 0, 0, medium.path, type, flags);
  return GetStatus() != status::Ok ? StatusError() : 0;
}

}  // namespace

std::vector<ToolCommand> FileCommands() {
  return {
      {"read", "read IMAGE NAME OUTFILE\n"
               "    Copy the file NAME (byte for byte) out of the image; a GEOS file comes out\n"
               "    in CVT form.",
       CmdRead},
      {"write", "write IMAGE INFILE [--name NAME] [--type PRG|SEQ|USR|DEL]\n"
                "    Store INFILE in the image under NAME (default: the file's name, cut to 16\n"
                "    characters). A GEOS file in CVT form is rebuilt as the GEOS file it holds.",
       CmdWrite},
      {"delete", "delete IMAGE NAME\n    Scratch the file and free its blocks.", CmdDelete},
      {"rename", "rename IMAGE NAME NEWNAME\n"
                 "    Rename a file (upper-cased, except GEOS files).",
       CmdRename},
      {"type", "type IMAGE NAME PRG|SEQ|USR|REL|DEL [--lock|--unlock]\n"
               "    Change the file's type, and lock or unlock it.",
       CmdType},
  };
}
