#include "kelptool/MediumTools.h"

#include <algorithm>

#include "kelptool/DriveSession.h"
#include "model/FileType.h"
#include "model/Names.h"
#include "platform/Status.h"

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

std::string WrittenName(const ParsedArgs& p, const std::string& inputFile) {
  const std::string base = inputFile.substr(inputFile.find_last_of('/') + 1);
  return UpperName(p.Value("--name", base.substr(0, 16)));
}

int ForOtherMedia(const std::string& command, const ToolArgs& args) {
  // The medium is the first plain argument; options with a value are skipped with it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--name" || a == "--type" || a == "--tracks" || a == "--ext" || a == "--mode" ||
        std::find(DriveValueOptions().begin(), DriveValueOptions().end(), a) !=
            DriveValueOptions().end()) {
      ++i;
      continue;
    }
    if (a == "--" && i + 1 < args.size()) {
      ++i;  // the medium follows the end of the options
    } else if (a.rfind("--", 0) == 0) {
      continue;
    }
    const MediumRef medium = ParseMedium(args[i]);
    if (medium.kind == MediumKind::Tape) return ArchiveCommand(command, medium, args);
    if (medium.kind == MediumKind::PcFolder) return PcCommand(command, medium, args);
    return -1;
  }
  return -1;
}

DiskTarget::DiskTarget() = default;
DiskTarget::~DiskTarget() = default;

int DiskTarget::Open(const std::string& text, const ParsedArgs& p) {
  if (!p.bad.empty()) return UsageError(p.bad);
  const MediumRef parsed = ParseMedium(text);
  if (parsed.kind == MediumKind::Image) {
    medium = ImageMedium(parsed.path);
    return -1;
  }
  if (parsed.kind != MediumKind::Drive) return UsageError("not a disk image or drive: " + text);
  std::uint8_t unit = 0;
  if (int rc = ParseUnit(text, unit); rc >= 0) return rc;
  session_ = std::make_unique<DriveSession>();
  if (int rc = session_->Start(p); rc >= 0) return rc;
  session_->WaitReady(unit);
  medium = DriveMedium(unit, session_->Flags());
  return -1;
}

void DiskTarget::Finish(std::FILE* out) const {
  if (session_) session_->Finish(out);
}
