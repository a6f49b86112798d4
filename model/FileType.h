// Internal file type codes, their three-letter names, and the translation from and to the
// Commodore directory type byte.
#pragma once

#include <cstdint>
#include <string>

namespace ftype {
constexpr std::uint16_t Unknown = 0;
constexpr std::uint16_t PcDrive = 1;
constexpr std::uint16_t PcDirectory = 2;
constexpr std::uint16_t PcFile = 3;
constexpr std::uint16_t Prg = 5;
constexpr std::uint16_t Seq = 6;
constexpr std::uint16_t Usr = 7;
constexpr std::uint16_t Del = 8;
constexpr std::uint16_t Rel = 9;
constexpr std::uint16_t Cbm = 10;
constexpr std::uint16_t Frozen = 11;
}  // namespace ftype

// Entry flag bits.
namespace eflag {
constexpr std::uint8_t Locked = 8;
constexpr std::uint8_t NotClosed = 16;
}  // namespace eflag

std::string TypeName(std::uint16_t code, bool showUnknown);

// Commodore type byte (bits 0-2 type, bit 6 locked, bit 7 closed) to entry fields.
std::uint16_t FileTypeFromCbm(std::uint8_t typeByte);
std::uint8_t FlagsFromCbm(std::uint8_t typeByte);
// Entry fields back to a Commodore type byte.
std::uint8_t CbmTypeByte(std::uint16_t fileType, std::uint8_t flags);
