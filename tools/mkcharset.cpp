// Builds "charset.c64", Kelpton's own 8x8 screen font in the C64 layout: mkcharset OUTPUT.
//
// The file holds two character sets of 256 glyphs, 8 bytes each (one byte per pixel row,
// most significant bit leftmost), indexed by screen code: set 1 (upper case + graphics) at
// offset 0 and set 2 (lower case + upper case) at offset 2048. Codes 128-255 are the
// reversed glyphs of 0-127.
//
// The design is ours. Letters, digits, punctuation and the pictures (suits, circles) are
// drawn below as rows of '.' and 'X'; lines, blocks, shades and triangles are computed.
// Style: capitals and digits on rows 0-6, x-height rows 2-6, one descender row; 2-pixel
// vertical strokes, 1-pixel horizontal ones; column 7 stays blank, and so does column 0 for
// all letters but the wide M and W. Round shapes are cut at the upper-left and lower-right
// corners only, which gives the face its slant.
// Box-drawing lines are 2 pixels thick both ways and meet the cell edges in the middle.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/HostFile.h"

namespace {

using Glyph = std::array<std::uint8_t, 8>;

struct Drawn {
  char32_t label;                      // the character the rows show
  std::array<std::string_view, 8> rows;  // '.' = background, 'X' = ink
};

// clang-format off
constexpr Drawn kDrawn[] = {
  // ---- capitals, '@' and the five signs of screen codes 27-31 -----------------------
  {U'@', {"..XXXXX.", ".XX..XX.", ".XX.XXX.", ".XX.X.X.", ".XX.XXX.", ".XX.....", "..XXXXX.", "........"}},
  {U'A', {"..XXXXX.", ".XX..XX.", ".XX..XX.", ".XXXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "........"}},
  {U'B', {".XXXXX..", ".XX..XX.", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'C', {"..XXXXX.", ".XX.....", ".XX.....", ".XX.....", ".XX.....", ".XX.....", ".XXXXXX.", "........"}},
  {U'D', {".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'E', {".XXXXXX.", ".XX.....", ".XX.....", ".XXXXX..", ".XX.....", ".XX.....", ".XXXXXX.", "........"}},
  {U'F', {".XXXXXX.", ".XX.....", ".XX.....", ".XXXXX..", ".XX.....", ".XX.....", ".XX.....", "........"}},
  {U'G', {"..XXXXX.", ".XX.....", ".XX.....", ".XX.XXX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'H', {".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "........"}},
  {U'I', {".XXXXXX.", "...XX...", "...XX...", "...XX...", "...XX...", "...XX...", ".XXXXXX.", "........"}},
  {U'J', {"...XXXX.", ".....XX.", ".....XX.", ".....XX.", ".....XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'K', {".XX..XX.", ".XX.XX..", ".XXXX...", ".XXX....", ".XXXX...", ".XX.XX..", ".XX..XX.", "........"}},
  {U'L', {".XX.....", ".XX.....", ".XX.....", ".XX.....", ".XX.....", ".XX.....", ".XXXXXX.", "........"}},
  {U'M', {"XX...XX.", "XXX.XXX.", "XXXXXXX.", "XX.X.XX.", "XX...XX.", "XX...XX.", "XX...XX.", "........"}},
  {U'N', {".XX..XX.", ".XXX.XX.", ".XXXXXX.", ".XX.XXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "........"}},
  {U'O', {"..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'P', {".XXXXX..", ".XX..XX.", ".XX..XX.", ".XXXXX..", ".XX.....", ".XX.....", ".XX.....", "........"}},
  {U'Q', {"..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX.XXX.", ".XXXXX..", ".....XX."}},
  {U'R', {".XXXXX..", ".XX..XX.", ".XX..XX.", ".XXXXX..", ".XX.XX..", ".XX..XX.", ".XX..XX.", "........"}},
  {U'S', {"..XXXXX.", ".XX.....", ".XX.....", "..XXXX..", ".....XX.", ".....XX.", ".XXXXX..", "........"}},
  {U'T', {".XXXXXX.", "...XX...", "...XX...", "...XX...", "...XX...", "...XX...", "...XX...", "........"}},
  {U'U', {".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'V', {".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXX..", "...XX...", "........"}},
  {U'W', {"XX...XX.", "XX...XX.", "XX...XX.", "XX.X.XX.", "XXXXXXX.", "XXX.XXX.", "XX...XX.", "........"}},
  {U'X', {".XX..XX.", ".XX..XX.", "..XXXX..", "...XX...", "..XXXX..", ".XX..XX.", ".XX..XX.", "........"}},
  {U'Y', {".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXX..", "...XX...", "...XX...", "...XX...", "........"}},
  {U'Z', {".XXXXXX.", ".....XX.", "....XX..", "...XX...", "..XX....", ".XX.....", ".XXXXXX.", "........"}},
  {U'[', {"..XXXX..", "..XX....", "..XX....", "..XX....", "..XX....", "..XX....", "..XXXX..", "........"}},
  {U'£', {"...XXXX.", "..XX....", "..XX....", "XXXXXX..", "..XX....", ".XX.....", "XXXXXXX.", "........"}},
  {U']', {"..XXXX..", "....XX..", "....XX..", "....XX..", "....XX..", "....XX..", "..XXXX..", "........"}},
  {U'↑', {"...XX...", "..XXXX..", ".XXXXXX.", "XX.XX.XX", "...XX...", "...XX...", "...XX...", "........"}},
  {U'←', {"........", "..X.....", ".XX.....", "XXXXXXX.", "XXXXXXX.", ".XX.....", "..X.....", "........"}},
  // ---- screen codes 32-63: space, punctuation, digits --------------------------------
  {U' ', {"........", "........", "........", "........", "........", "........", "........", "........"}},
  {U'!', {"...XX...", "...XX...", "...XX...", "...XX...", "...XX...", "........", "...XX...", "........"}},
  {U'"', {".XX..XX.", ".XX..XX.", ".X...X..", "........", "........", "........", "........", "........"}},
  {U'#', {"........", "..X..X..", ".XXXXXX.", "..X..X..", "..X..X..", ".XXXXXX.", "..X..X..", "........"}},
  {U'$', {"...XX...", "..XXXXX.", ".XX.....", "..XXXX..", ".....XX.", ".XXXXX..", "...XX...", "........"}},
  {U'%', {".XX...X.", ".XX..XX.", "....XX..", "...XX...", "..XX....", ".XX..XX.", ".X...XX.", "........"}},
  {U'&', {"..XXX...", ".XX.XX..", "..XXX...", ".XXX.XX.", ".XX.XX..", ".XX..XX.", "..XXX.X.", "........"}},
  {U'\'', {"...XX...", "...XX...", "..XX....", "........", "........", "........", "........", "........"}},
  {U'(', {"....XX..", "...XX...", "..XX....", "..XX....", "..XX....", "...XX...", "....XX..", "........"}},
  {U')', {"..XX....", "...XX...", "....XX..", "....XX..", "....XX..", "...XX...", "..XX....", "........"}},
  {U'*', {"........", ".XX..XX.", "..XXXX..", ".XXXXXX.", "..XXXX..", ".XX..XX.", "........", "........"}},
  {U'+', {"........", "...XX...", "...XX...", ".XXXXXX.", "...XX...", "...XX...", "........", "........"}},
  {U',', {"........", "........", "........", "........", "........", "...XX...", "...XX...", "..XX...."}},
  {U'-', {"........", "........", "........", ".XXXXXX.", "........", "........", "........", "........"}},
  {U'.', {"........", "........", "........", "........", "........", "...XX...", "...XX...", "........"}},
  {U'/', {".....XX.", ".....XX.", "....XX..", "...XX...", "..XX....", ".XX.....", ".XX.....", "........"}},
  {U'0', {"..XXXXX.", ".XX..XX.", ".XX.XXX.", ".XXX.XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'1', {"...XX...", "..XXX...", ".XXXX...", "...XX...", "...XX...", "...XX...", ".XXXXXX.", "........"}},
  {U'2', {".XXXXX..", ".....XX.", ".....XX.", "..XXXX..", ".XX.....", ".XX.....", ".XXXXXX.", "........"}},
  {U'3', {".XXXXX..", ".....XX.", ".....XX.", "..XXXX..", ".....XX.", ".....XX.", ".XXXXX..", "........"}},
  {U'4', {".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXXX.", ".....XX.", ".....XX.", ".....XX.", "........"}},
  {U'5', {".XXXXXX.", ".XX.....", ".XXXXX..", ".....XX.", ".....XX.", ".....XX.", ".XXXXX..", "........"}},
  {U'6', {"..XXXXX.", ".XX.....", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'7', {".XXXXXX.", ".....XX.", "....XX..", "...XX...", "...XX...", "...XX...", "...XX...", "........"}},
  {U'8', {"..XXXXX.", ".XX..XX.", ".XX..XX.", "..XXXX..", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'9', {"..XXXXX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", ".....XX.", ".....XX.", ".XXXXX..", "........"}},
  {U':', {"........", "...XX...", "...XX...", "........", "...XX...", "...XX...", "........", "........"}},
  {U';', {"........", "...XX...", "...XX...", "........", "...XX...", "...XX...", "..XX....", "........"}},
  {U'<', {"....XX..", "...XX...", "..XX....", ".XX.....", "..XX....", "...XX...", "....XX..", "........"}},
  {U'=', {"........", "........", ".XXXXXX.", "........", ".XXXXXX.", "........", "........", "........"}},
  {U'>', {"..XX....", "...XX...", "....XX..", ".....XX.", "....XX..", "...XX...", "..XX....", "........"}},
  {U'?', {"..XXXXX.", ".XX..XX.", ".....XX.", "...XXX..", "...XX...", "........", "...XX...", "........"}},
  // ---- lower case ----------------------------------------------------------------------
  {U'a', {"........", "........", ".XXXXX..", ".....XX.", "..XXXXX.", ".XX..XX.", "..XXXXX.", "........"}},
  {U'b', {".XX.....", ".XX.....", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'c', {"........", "........", "..XXXXX.", ".XX.....", ".XX.....", ".XX.....", ".XXXXXX.", "........"}},
  {U'd', {".....XX.", ".....XX.", "..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", "........"}},
  {U'e', {"........", "........", "..XXXX..", ".XX..XX.", ".XXXXXX.", ".XX.....", "..XXXXX.", "........"}},
  {U'f', {"...XXXX.", "..XX....", ".XXXXX..", "..XX....", "..XX....", "..XX....", "..XX....", "........"}},
  {U'g', {"........", "........", "..XXXXX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", ".....XX.", ".XXXXX.."}},
  {U'h', {".XX.....", ".XX.....", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "........"}},
  {U'i', {"...XX...", "........", "..XXX...", "...XX...", "...XX...", "...XX...", "..XXXX..", "........"}},
  {U'j', {".....XX.", "........", "....XXX.", ".....XX.", ".....XX.", ".....XX.", ".XX..XX.", "..XXXX.."}},
  {U'k', {".XX.....", ".XX.....", ".XX..XX.", ".XX.XX..", ".XXXX...", ".XX.XX..", ".XX..XX.", "........"}},
  {U'l', {"..XXX...", "...XX...", "...XX...", "...XX...", "...XX...", "...XX...", "..XXXX..", "........"}},
  {U'm', {"........", "........", "XXX.XX..", "XXXXXXX.", "XX.X.XX.", "XX.X.XX.", "XX...XX.", "........"}},
  {U'n', {"........", "........", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "........"}},
  {U'o', {"........", "........", "..XXXXX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XXXXX..", "........"}},
  {U'p', {"........", "........", ".XXXXX..", ".XX..XX.", ".XX..XX.", ".XXXXX..", ".XX.....", ".XX....."}},
  {U'q', {"........", "........", "..XXXXX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", ".....XX.", ".....XX."}},
  {U'r', {"........", "........", ".XX.XXX.", ".XXXX...", ".XX.....", ".XX.....", ".XX.....", "........"}},
  {U's', {"........", "........", "..XXXXX.", ".XX.....", "..XXXX..", ".....XX.", ".XXXXX..", "........"}},
  {U't', {"..XX....", "..XX....", ".XXXXX..", "..XX....", "..XX....", "..XX....", "...XXX..", "........"}},
  {U'u', {"........", "........", ".XX..XX.", ".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", "........"}},
  {U'v', {"........", "........", ".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXX..", "...XX...", "........"}},
  {U'w', {"........", "........", "XX...XX.", "XX.X.XX.", "XX.X.XX.", "XXXXXXX.", ".XX.XX..", "........"}},
  {U'x', {"........", "........", ".XX..XX.", "..XXXX..", "...XX...", "..XXXX..", ".XX..XX.", "........"}},
  {U'y', {"........", "........", ".XX..XX.", ".XX..XX.", ".XX..XX.", "..XXXXX.", ".....XX.", ".XXXXX.."}},
  {U'z', {"........", "........", ".XXXXXX.", "....XX..", "...XX...", "..XX....", ".XXXXXX.", "........"}},
  // ---- pictures --------------------------------------------------------------------------
  {U'♠', {"...XX...", "..XXXX..", ".XXXXXX.", "XXXXXXXX", "XXXXXXXX", "XX.XX.XX", "...XX...", "..XXXX.."}},
  {U'♥', {".XX..XX.", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", ".XXXXXX.", "..XXXX..", "...XX...", "........"}},
  {U'♣', {"...XX...", "..XXXX..", "..XXXX..", "XX.XX.XX", "XXXXXXXX", "XX.XX.XX", "...XX...", "..XXXX.."}},
  {U'♦', {"...XX...", "..XXXX..", ".XXXXXX.", "XXXXXXXX", ".XXXXXX.", "..XXXX..", "...XX...", "........"}},
  {U'•', {"........", "..XXXX..", ".XXXXXX.", ".XXXXXX.", ".XXXXXX.", ".XXXXXX.", "..XXXX..", "........"}},
  {U'○', {"..XXXX..", ".XXXXXX.", "XXX..XXX", "XX....XX", "XX....XX", "XXX..XXX", ".XXXXXX.", "..XXXX.."}},
  {U'π', {"........", "........", "XXXXXXX.", ".XX.XX..", ".XX.XX..", ".XX.XX..", ".XX..XX.", "........"}},
  {U'✓', {"........", ".......X", "......XX", ".....XX.", "XX..XX..", ".XXXX...", "..XX....", "........"}},
  // The rounded corner "╭"; the other three arcs are its mirror images.
  {U'╭', {"........", "........", "........", ".....XXX", "....XXXX", "...XXX..", "...XX...", "...XX..."}},
};
// clang-format on

// Turns a drawing into bytes; false when a row is not 8 characters of '.' and 'X'.
bool Encode(const Drawn& d, Glyph& g) {
  for (std::size_t y = 0; y < 8; ++y) {
    if (d.rows[y].size() != 8) return false;
    std::uint8_t bits = 0;
    for (char c : d.rows[y]) {
      if (c != '.' && c != 'X') return false;
      bits = static_cast<std::uint8_t>((bits << 1) | (c == 'X' ? 1 : 0));
    }
    g[y] = bits;
  }
  return true;
}

bool gBadDrawing = false;

Glyph Find(char32_t label) {
  Glyph g{};
  for (const Drawn& d : kDrawn) {
    if (d.label == label) {
      if (!Encode(d, g)) {
        std::fprintf(stderr, "mkcharset: bad drawing for U+%04X\n", static_cast<unsigned>(label));
        gBadDrawing = true;
      }
      return g;
    }
  }
  std::fprintf(stderr, "mkcharset: no drawing for U+%04X\n", static_cast<unsigned>(label));
  gBadDrawing = true;
  return g;
}

// A glyph from a rule: ink where pixel(x, y) is true, x = 0 leftmost, y = 0 top.
template <typename Pixel>
Glyph Rule(Pixel pixel) {
  Glyph g{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (pixel(x, y)) g[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return g;
}

// Filled rectangle, corners inclusive.
Glyph Block(int x0, int y0, int x1, int y1) {
  return Rule([=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}
Glyph Row(int y) { return Block(0, y, 7, y); }
Glyph Column(int x) { return Block(x, 0, x, 7); }

Glyph operator|(const Glyph& a, const Glyph& b) {
  Glyph g{};
  for (std::size_t i = 0; i < 8; ++i) g[i] = static_cast<std::uint8_t>(a[i] | b[i]);
  return g;
}

// Box drawing: a 2-pixel pen on rows/columns 3-4, from the centre to the named edges.
struct Arms {
  bool up, down, left, right;
};
Glyph Box(Arms a) {
  Glyph g{};
  if (a.left) g = g | Block(0, 3, 4, 4);
  if (a.right) g = g | Block(3, 3, 7, 4);
  if (a.up) g = g | Block(3, 0, 4, 4);
  if (a.down) g = g | Block(3, 3, 4, 7);
  return g;
}

Glyph MirrorX(const Glyph& in) {
  Glyph g{};
  for (std::size_t y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (in[y] & (0x80 >> x)) g[y] |= static_cast<std::uint8_t>(0x01 << x);
    }
  }
  return g;
}
Glyph MirrorY(const Glyph& in) {
  Glyph g{};
  for (std::size_t y = 0; y < 8; ++y) g[y] = in[7 - y];
  return g;
}

// Shades: a one-pixel checkerboard with ink at the top-left pixel, and its inverse.
bool Checker(int x, int y) { return (x + y) % 2 == 0; }
bool InverseChecker(int x, int y) { return !Checker(x, y); }

// The graphics at screen codes 64-127 of set 1.
std::array<Glyph, 64> Graphics() {
  const Glyph arc = Find(U'╭');
  const Glyph diagonalDown = Rule([](int x, int y) { return x == y || x == y + 1; });  // ╲
  const Glyph diagonalUp = MirrorX(diagonalDown);                                     // ╱
  return {
      Box({false, false, true, true}),                        // 64 ─
      Find(U'♠'),                                             // 65
      Column(3),                                              // 66 vertical eighth 4
      Row(3),                                                 // 67 horizontal eighth 4
      Row(2),                                                 // 68 horizontal eighth 3
      Row(1),                                                 // 69 horizontal eighth 2
      Row(5),                                                 // 70 horizontal eighth 6
      Column(2),                                              // 71 vertical eighth 3
      Column(5),                                              // 72 vertical eighth 6
      MirrorX(arc),                                           // 73 ╮
      MirrorY(arc),                                           // 74 ╰
      MirrorX(MirrorY(arc)),                                  // 75 ╯
      Column(0) | Row(7),                                     // 76 left and lower edge
      diagonalDown,                                           // 77 ╲
      diagonalUp,                                             // 78 ╱
      Column(0) | Row(0),                                     // 79 left and upper edge
      Column(7) | Row(0),                                     // 80 right and upper edge
      Find(U'•'),                                             // 81
      Row(6),                                                 // 82 horizontal eighth 7
      Find(U'♥'),                                             // 83
      Column(1),                                              // 84 vertical eighth 2
      arc,                                                    // 85 ╭
      diagonalDown | diagonalUp,                              // 86 ╳
      Find(U'○'),                                             // 87
      Find(U'♣'),                                             // 88
      Column(6),                                              // 89 vertical eighth 7
      Find(U'♦'),                                             // 90
      Box({true, true, true, true}),                          // 91 ┼
      Rule([](int x, int y) { return x < 4 && Checker(x, y); }),  // 92 left half shade
      Box({true, true, false, false}),                        // 93 │
      Find(U'π'),                                             // 94
      Rule([](int x, int y) { return x >= y; }),              // 95 ◥
      Glyph{},                                                // 96 shifted space
      Block(0, 0, 3, 7),                                      // 97 ▌
      Block(0, 4, 7, 7),                                      // 98 ▄
      Row(0),                                                 // 99 ▔
      Row(7),                                                 // 100 ▁
      Column(0),                                              // 101 ▏
      Rule(Checker),                                          // 102 ▒
      Column(7),                                              // 103 ▕
      Rule([](int x, int y) { return y >= 4 && Checker(x, y); }),  // 104 lower half shade
      Rule([](int x, int y) { return x + y <= 7; }),          // 105 ◤
      Block(6, 0, 7, 7),                                      // 106 right quarter
      Box({true, true, false, true}),                         // 107 ├
      Block(4, 4, 7, 7),                                      // 108 ▗
      Box({true, false, false, true}),                        // 109 └
      Box({false, true, true, false}),                        // 110 ┐
      Block(0, 6, 7, 7),                                      // 111 ▂
      Box({false, true, false, true}),                        // 112 ┌
      Box({true, false, true, true}),                         // 113 ┴
      Box({false, true, true, true}),                         // 114 ┬
      Box({true, true, true, false}),                         // 115 ┤
      Block(0, 0, 1, 7),                                      // 116 ▎
      Block(0, 0, 2, 7),                                      // 117 ▍
      Block(5, 0, 7, 7),                                      // 118 right three eighths
      Block(0, 0, 7, 1),                                      // 119 upper quarter
      Block(0, 0, 7, 2),                                      // 120 upper three eighths
      Block(0, 5, 7, 7),                                      // 121 ▃
      Column(7) | Row(7),                                     // 122 right and lower edge
      Block(0, 4, 3, 7),                                      // 123 ▖
      Block(4, 0, 7, 3),                                      // 124 ▝
      Box({true, false, true, false}),                        // 125 ┘
      Block(0, 0, 3, 3),                                      // 126 ▘
      Block(0, 0, 3, 3) | Block(4, 4, 7, 7),                  // 127 ▚
  };
}

// Screen codes 0-63 with the given letters at 1-26.
void TextCodes(Glyph* set, char32_t firstLetter) {
  constexpr char32_t kSigns[] = {U'[', U'£', U']', U'↑', U'←'};
  set[0] = Find(U'@');
  for (int i = 0; i < 26; ++i) set[1 + i] = Find(firstLetter + static_cast<char32_t>(i));
  for (int i = 0; i < 5; ++i) set[27 + i] = Find(kSigns[i]);
  for (int i = 32; i < 64; ++i) set[i] = Find(static_cast<char32_t>(i));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcharset OUTPUT\n");
    return 2;
  }
  std::array<Glyph, 512> font{};
  Glyph* set1 = font.data();
  Glyph* set2 = font.data() + 256;

  TextCodes(set1, U'A');
  const std::array<Glyph, 64> graphics = Graphics();
  for (int i = 0; i < 64; ++i) set1[64 + i] = graphics[static_cast<std::size_t>(i)];

  // Set 2 shares everything but the letters and four graphics.
  for (int i = 0; i < 128; ++i) set2[i] = set1[i];
  TextCodes(set2, U'a');
  for (int i = 1; i <= 26; ++i) set2[64 + i] = set1[i];
  set2[94] = Rule(InverseChecker);
  set2[95] = Rule([](int x, int y) { return (x - y + 8) % 4 < 2; });  // stripes falling right
  set2[105] = Rule([](int x, int y) { return (x + y) % 4 < 2; });     // stripes rising right
  set2[122] = Find(U'✓');

  if (gBadDrawing) return 1;
  for (Glyph* set : {set1, set2}) {
    for (int i = 0; i < 128; ++i) {
      for (std::size_t y = 0; y < 8; ++y) set[128 + i][y] = static_cast<std::uint8_t>(~set[i][y]);
    }
  }

  std::string bytes;
  for (const Glyph& g : font) bytes.append(g.begin(), g.end());
  return platform::WriteWholeFile(argv[1], bytes) == 0 ? 0 : 1;
}
