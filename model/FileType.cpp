#include "model/FileType.h"

#include <array>

std::string TypeName(std::uint16_t code, bool showUnknown) {
  switch (code) {
    case ftype::PcDrive: return "DRV";
    case ftype::PcDirectory: return "DIR";
    case ftype::PcFile: return showUnknown ? "DOS" : "PRG";
    case ftype::Prg: return "PRG";
    case ftype::Seq: return "SEQ";
    case ftype::Usr: return "USR";
    case ftype::Del: return "DEL";
    case ftype::Rel: return "REL";
    case ftype::Cbm: return "CBM";
    case ftype::Frozen: return "FRO";
    default: return showUnknown ? "???" : "PRG";
  }
}

std::uint16_t FileTypeFromCbm(std::uint8_t typeByte) {
  static constexpr std::array<std::uint16_t, 8> kTypes = {
      ftype::Del, ftype::Seq, ftype::Prg, ftype::Usr,
      ftype::Rel, ftype::Cbm, ftype::Frozen, ftype::Unknown};
  return kTypes[typeByte & 7];
}

std::uint8_t FlagsFromCbm(std::uint8_t typeByte) {
  std::uint8_t flags = 0;
  if (typeByte & 0x40) flags |= eflag::Locked;
  if (!(typeByte & 0x80)) flags |= eflag::NotClosed;
  return flags;
}

std::uint8_t CbmTypeByte(std::uint16_t fileType, std::uint8_t flags) {
  std::uint8_t type = 0;
  switch (fileType) {
    case ftype::Prg: type = 2; break;
    case ftype::Seq: type = 1; break;
    case ftype::Usr: type = 3; break;
    case ftype::Rel: type = 4; break;
    case ftype::Frozen: type = 6; break;
    default: type = 0; break;
  }
  if (flags & eflag::Locked) type |= 0x40;
  if (!(flags & eflag::NotClosed)) type |= 0x80;
  return type;
}
