#include "kelptool/MediumTools.h"

#include "bus/Status.h"
#include "kelptool/Listing.h"
#include "model/FileType.h"

MediumRef ToMediumRef(const MediumArg& medium) {
  MediumRef ref;
  ref.path = medium.path;
  ref.unit = medium.unit;
  switch (medium.kind) {
    case MediumKind::Image:
      ref.kind = mkind::Image;
      break;
    case MediumKind::Archive:
      ref.kind = mkind::Archive;
      break;
    case MediumKind::PcDirectory:
      ref.kind = mkind::PcFolder;
      break;
    case MediumKind::Drive:
      ref.kind = mkind::Drive;
      break;
  }
  return ref;
}

std::unique_ptr<TDirEntry> FindMediumEntry(const MediumRef& medium, const std::string& name,
                                           int& exitCode) {
  SetStatus(status::Ok);
  auto dir = ReadMediumDirectory(medium);
  if (!dir || GetStatus() != status::Ok) {
    if (GetStatus() == status::Ok) SetStatus(status::CannotOpenMedium);
    exitCode = StatusError();
    return nullptr;
  }
  for (const auto& e : dir->Entries) {
    if (e->Name == name) return e->Copy();
  }
  exitCode = Failure("no file named \"" + PrintableName(name) + "\" in " + medium.path);
  return nullptr;
}

bool ParseTypeName(const std::string& text, bool allowFrozen, std::uint16_t& type) {
  static const std::pair<const char*, std::uint16_t> kTypes[] = {
      {"PRG", ftype::Prg}, {"SEQ", ftype::Seq}, {"USR", ftype::Usr},
      {"REL", ftype::Rel}, {"DEL", ftype::Del}, {"FRO", ftype::Frozen}};
  for (auto [name, code] : kTypes) {
    if (text == name && (allowFrozen || code != ftype::Frozen)) {
      type = code;
      return true;
    }
  }
  return false;
}

int ForOtherMedia(const std::string& command, const ToolArgs& args) {
  // The medium is the first plain argument; options with a value are skipped with it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--name" || a == "--type" || a == "--tracks" || a == "--ext") {
      ++i;
      continue;
    }
    if (a.rfind("--", 0) == 0) continue;
    const MediumArg medium = ParseMedium(a);
    if (medium.kind == MediumKind::Archive) return ArchiveCommand(command, medium, args);
    if (medium.kind == MediumKind::PcDirectory) return PcCommand(command, medium, args);
    return -1;
  }
  return -1;
}
