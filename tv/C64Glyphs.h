// The C64's two character sets as Unicode, for drawing C64 text in terminal cells: the glyph
// of every screen code 0-255 in set 1 (upper case and graphics) and set 2 (lower and upper
// case). Screen codes 128-255 are the reversed glyphs of 0-127; where Unicode has no character
// for a reversed glyph the entry holds the plain glyph and says Reversed, and the cell is drawn
// with foreground and background swapped.
//
// Two rules of the program's screen font apply to both sets: screen code 96 shows the glyph of
// screen code 254 of set 1, and 254 is the program's own small solid block.
#pragma once

#include <array>
#include <cstdint>

#include "tv/Cells.h"

namespace tv {

struct TC64Glyph {
  char32_t Ch = U' ';
  bool Reversed = false;
};

using TC64GlyphTable = std::array<TC64Glyph, 256>;

// Set 1 or set 2 (any other number gives set 1).
const TC64GlyphTable& C64Glyphs(int set);

// A cell showing screen code `code` of `set` in the colours of `attr`.
TCell C64Cell(int set, std::uint8_t code, TAttr attr);

// Foreground and background of an attribute swapped.
constexpr TAttr SwapColours(TAttr attr) {
  return static_cast<TAttr>(((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F));
}

}  // namespace tv
