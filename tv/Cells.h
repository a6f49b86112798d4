// A screen cell (a Unicode code point and a VGA attribute byte) and the code page 437 table
// through which every character number the program names (3, 219, 251, box lines, names in
// cp437) becomes a code point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// VGA attribute: low nibble foreground, high nibble background (bit 7 is a bright background,
// never blinking here).
using TAttr = std::uint8_t;

struct TCell {
  char32_t Ch = U' ';
  TAttr Attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

// The code point a cp437 byte stands for; bytes 1 to 31 and 127 are the classic glyphs.
char32_t Cp437ToUnicode(std::uint8_t ch);

// The cp437 byte of a code point, or '?' when the table has none.
std::uint8_t UnicodeToCp437(char32_t ch);

// UTF-8 helpers for texts of the program (resource strings, PC names).
std::u32string FromUtf8(std::string_view s);
std::string ToUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t ch);

// Display width of a UTF-8 text in cells (one cell per code point here).
int TextWidth(std::string_view s);

}  // namespace tv
