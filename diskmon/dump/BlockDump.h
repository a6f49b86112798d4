// One disk block as the disk monitor shows it: 16 rows of "OF: " and 16 bytes in hex (two
// groups of eight), then the 16 bytes as characters in the C64's first character set (bytes
// below 32 as blanks). Also how the monitor reads its track and sector inputs and where a
// click on a directory block leads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dump {

constexpr int kRows = 16;
constexpr int kHexWidth = 52;  // "00: " and the bytes
constexpr int kCharColumn = kHexWidth + 4;

using BlockBytes = std::array<std::uint8_t, 256>;

// "%02X: %02X ... %02X  %02X ... %02X" for row 0 to 15.
std::string HexPart(const BlockBytes& data, int row);
// The screen code (set 1) each byte of a row shows as; bytes below 32 show a blank.
std::array<std::uint8_t, 16> ScreenCodes(const BlockBytes& data, int row);
// The whole block as UTF-8 text, one line a row (for scripts).
std::string DumpText(const BlockBytes& data);

// A track or sector as typed: hexadecimal when it holds "h" or starts with "$" (a trailing
// "h" and a leading "$" are dropped), else decimal; -1 for anything else.
int ParseBlockNumber(const std::string& text);

// The directory entry under dump row `row` (two rows an entry): its file's first track and
// sector (bytes 3 and 4 of the entry).
struct TrackSector {
  int track = 0;
  int sector = 0;
};
TrackSector EntryStartAtRow(const BlockBytes& data, int row);

}  // namespace dump
