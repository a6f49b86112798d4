// Small helpers on names and numbers shared by panels and operations.
#pragma once

#include <cstdint>
#include <string>

// Upper-cases a byte string as the program always has: ASCII letters, and the code page 437
// umlauts a, o, u (0x84, 0x94, 0x81) to their capitals (0x8E, 0x99, 0x9A). Used on C64 names.
std::string UpperName(const std::string& s);

// Upper-cases a UTF-8 PC name: ASCII letters, and ä ö ü to Ä Ö Ü.
std::string UpperPcName(const std::string& s);

std::string IntToStr(std::int32_t value);

// A C64 name padded with 0xA0 (or cut) to `width` bytes.
std::string PadName(const std::string& name, std::size_t width = 16);

// Case-insensitive test of a host file name's extension (".d64" matches GAME.D64).
bool HasExtension(const std::string& name, const std::string& extension);
