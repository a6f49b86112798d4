/*
 * Formats a file as a hex dump, one line per 16 bytes from StartPos; BuildIndex records each
 * line's start and FormatLine advances pos past the bytes it shows.
 */
#include "viewers/HexLines.h"

#include <cstdio>

#include "viewers/CharMapping.h"

namespace view {

std::string THexLines::FormatLine(std::int32_t& pos) const {
  char head[16];
  std::snprintf(head, sizeof head, " %04X:  ", AddressOf(pos));
  std::string line = head;
  std::string chars;
  for (int i = 0; i < 16; ++i) {
    if (pos < FileSize) {
      const std::uint8_t b = ByteAt(pos++);
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", b);
      line += hex;
      chars.push_back(static_cast<char>(MapChar(CharMode, b)));
    } else {
      line += "  ";
      chars.push_back(' ');
    }
    // The head takes 8 columns, the bytes 32 and the separators 19 (two after the eighth byte,
    // three after the last), so characters start at column 59, kCharColumn.
    line += i == 7 ? "  " : i == 15 ? "   " : " ";
  }
  return line + chars;
}

void THexLines::C64Columns(int& first, int& last) const {
  first = kCharColumn;
  last = kWidth;
}

void THexLines::BuildIndex(std::vector<std::int32_t>& starts) {
  for (std::int32_t pos = StartPos; pos < FileSize; pos += 16) starts.push_back(pos);
}

}  // namespace view
