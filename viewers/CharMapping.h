// What a file byte becomes on screen under each character mapping (`MapChar`): a code page
// 437 byte for the PC mappings (1, 4, 5, 8, 9), a C64 screen code for the C64 ones (2, 3, 6,
// 7), which are drawn in the glyphs of set 1 (2, 6) or set 2 (3, 7).
#pragma once

#include <cstdint>
#include <string>

namespace view {

std::uint8_t MapChar(int mode, std::uint8_t c);

// True for the mappings whose bytes are screen codes.
constexpr bool IsC64Mode(int mode) { return mode == 2 || mode == 3 || mode == 6 || mode == 7; }
// The C64 character set of a mapping (1 or 2); 0 for the PC mappings.
constexpr int C64SetOf(int mode) {
  return (mode == 2 || mode == 6) ? 1 : (mode == 3 || mode == 7) ? 2 : 0;
}
// The mapping that writes a C64 mapping as PC text (2 -> 4, 3 -> 5, 6 -> 8, 7 -> 9).
constexpr int TextModeOf(int mode) { return IsC64Mode(mode) ? mode + 2 : mode; }

// A text of the program (a keyword, a control-code name) as it shows under a mapping: each
// letter made upper case, then mapped like a PETSCII byte.
void AppendName(std::string& line, int mode, const std::string& name);

}  // namespace view
