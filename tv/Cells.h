// A screen cell (a Unicode code point and a VGA attribute byte) and the code page 437 table
// through which every character number the program names (3, 219, 251, box lines, names in
// cp437) becomes a code point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// VGA attribute: low nibble foreground, high nibble background (bit 7 is a bright background,
// never blinking here).
using TAttr = std::uint8_t;

struct TCell {
  char32_t Ch = U' ';
  TAttr Attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

// A cell of a picture drawn outside the VGA colours: an upper half block in the 24-bit colour
// of the upper pixel (0xRRGGBB) on the colour of the lower one.
struct TColourCell {
  std::uint32_t Top = 0;
  std::uint32_t Bottom = 0;
  friend bool operator==(const TColourCell&, const TColourCell&) = default;
};

// Colour cells as terminal text: 24-bit colour escapes and upper half blocks, the colours
// reset at the end. Each row starts with a cursor move to its line (from the top of the
// screen), or, without `addressed`, ends with a line break.
std::string ColourCellsText(int width, int height, const std::vector<TColourCell>& cells,
                            bool addressed);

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
