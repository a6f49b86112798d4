// The block dump, the number inputs and the directory entry under a row.
#include "diskmon/dump/BlockDump.h"

#include <cstdio>

#include "tv/C64Glyphs.h"
#include "tv/Cells.h"
#include "viewers/CharMapping.h"

namespace dump {

namespace {
constexpr int kPetsciiUpperCase = 2;  // the mapping that shows bytes in set 1
}  // namespace

std::string HexPart(const BlockBytes& data, int row) {
  char text[kHexWidth + 1];
  const std::size_t at = static_cast<std::size_t>(row) * 16;
  int n = std::snprintf(text, sizeof text, "%02X:", static_cast<unsigned>(at));
  for (std::size_t i = 0; i < 16 && n > 0; ++i) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), i == 8 ? "  %02X" : " %02X",
                       data[at + i]);
  }
  return text;
}

std::array<std::uint8_t, 16> ScreenCodes(const BlockBytes& data, int row) {
  std::array<std::uint8_t, 16> codes{};
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint8_t b = data[static_cast<std::size_t>(row) * 16 + i];
    codes[i] = b < 32 ? 32 : view::MapChar(kPetsciiUpperCase, b);
  }
  return codes;
}

std::string DumpText(const BlockBytes& data) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    std::u32string chars;
    for (std::uint8_t code : ScreenCodes(data, row)) chars.push_back(tv::C64Glyphs(1)[code].Ch);
    out += HexPart(data, row) + "    " + tv::ToUtf8(chars) + "\n";
  }
  return out;
}

int ParseBlockNumber(const std::string& typed) {
  std::string text = typed;
  bool hex = false;
  if (!text.empty() && text[0] == '$') {
    hex = true;
    text.erase(0, 1);
  }
  if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
    hex = true;
    text.pop_back();
  }
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    int digit = -1;
    if (u >= '0' && u <= '9') digit = u - '0';
    else if (hex && u >= 'A' && u <= 'F') digit = u - 'A' + 10;
    if (digit < 0) return -1;
    value = value * (hex ? 16 : 10) + digit;
  }
  return value;
}

TrackSector EntryStartAtRow(const BlockBytes& data, int row) {
  if (row < 0 || row >= kRows) return {};
  const std::size_t entry = static_cast<std::size_t>(row / 2) * 32;
  return {data[entry + 3], data[entry + 4]};
}

}  // namespace dump
