// The glyph tables, built once from the screen codes 0-127 of each set and the reversed
// glyphs that have characters of their own (Symbols for Legacy Computing, blocks, boxes).
#include "tv/C64Glyphs.h"

#include <utility>

namespace tv {

namespace {

// Screen codes 64-127 of set 1: lines, blocks, suits and shades.
constexpr char32_t kSet1Graphics[64] = {
    U'\u2500', U'\u2660', U'\U0001FB72', U'\U0001FB78', U'\U0001FB77', U'\U0001FB76',
    U'\U0001FB7A', U'\U0001FB71', U'\U0001FB74', U'\u256E', U'\u2570', U'\u256F',
    U'\U0001FB7C', U'\u2572', U'\u2571', U'\U0001FB7D', U'\U0001FB7E', U'\u2022',
    U'\U0001FB7B', U'\u2665', U'\U0001FB70', U'\u256D', U'\u2573', U'\u25CB', U'\u2663',
    U'\U0001FB75', U'\u2666', U'\u253C', U'\U0001FB8C', U'\u2502', U'\u03C0', U'\u25E5',
    U'\u00A0', U'\u258C', U'\u2584', U'\u2594', U'\u2581', U'\u258F', U'\u2592', U'\u2595',
    U'\U0001FB8F', U'\u25E4', U'\U0001FB87', U'\u251C', U'\u2597', U'\u2514', U'\u2510',
    U'\u2582', U'\u250C', U'\u2534', U'\u252C', U'\u2524', U'\u258E', U'\u258D',
    U'\U0001FB88', U'\U0001FB82', U'\U0001FB83', U'\u2583', U'\U0001FB7F', U'\u2596',
    U'\u259D', U'\u2518', U'\u2598', U'\u259A'};

// Reversed glyphs with a character of their own, both sets alike.
constexpr std::pair<std::uint8_t, char32_t> kReversedShared[] = {
    {0xDC, U'\U0001FB94'}, {0xE0, U'\u2588'}, {0xE1, U'\u2590'}, {0xE2, U'\u2580'},
    {0xE3, U'\u2587'}, {0xE4, U'\U0001FB86'}, {0xE5, U'\U0001FB8B'}, {0xE6, U'\U0001FB90'},
    {0xE7, U'\u2589'}, {0xE8, U'\U0001FB91'}, {0xEA, U'\u258A'}, {0xEC, U'\u259B'},
    {0xEF, U'\U0001FB85'}, {0xF4, U'\U0001FB8A'}, {0xF5, U'\U0001FB89'}, {0xF6, U'\u258B'},
    {0xF7, U'\u2586'}, {0xF8, U'\u2585'}, {0xF9, U'\U0001FB84'}, {0xFB, U'\u259C'},
    {0xFC, U'\u2599'}, {0xFE, U'\u259F'}, {0xFF, U'\u259E'}};
constexpr std::pair<std::uint8_t, char32_t> kReversedSet1[] = {
    {0xD1, U'\u25D8'}, {0xD7, U'\u25D9'}, {0xDF, U'\u25E3'}, {0xE9, U'\u25E2'}};
constexpr std::pair<std::uint8_t, char32_t> kReversedSet2[] = {
    {0xDE, U'\U0001FB95'}, {0xFA, U'\U0001FBB1'}};

// Screen code 96 takes this glyph (254 of set 1); 254 becomes the small solid block.
constexpr char32_t kGlyph96 = U'\u259F';
constexpr char32_t kOwnBlock = U'\u25A0';

TC64GlyphTable Build(int set) {
  TC64GlyphTable t{};
  for (int c = 0; c < 128; ++c) {
    char32_t ch = U' ';
    if (c == 0) {
      ch = U'@';
    } else if (c <= 26) {
      ch = static_cast<char32_t>(static_cast<int>(set == 2 ? U'a' : U'A') + c - 1);
    } else if (c < 32) {
      constexpr char32_t kSigns[5] = {U'[', U'\u00A3', U']', U'\u2191', U'\u2190'};
      ch = kSigns[c - 27];
    } else if (c < 64) {
      ch = static_cast<char32_t>(c);
    } else {
      ch = kSet1Graphics[c - 64];
      if (set == 2) {
        if (c >= 0x41 && c <= 0x5A) ch = static_cast<char32_t>(static_cast<int>(U'A') + c - 0x41);
        if (c == 0x5E) ch = U'\U0001FB96';
        if (c == 0x5F) ch = U'\U0001FB98';
        if (c == 0x69) ch = U'\U0001FB99';
        if (c == 0x7A) ch = U'\u2713';
      }
    }
    t[static_cast<std::size_t>(c)] = {ch, false};
    t[static_cast<std::size_t>(c + 128)] = {ch, true};
  }
  for (auto [code, ch] : kReversedShared) t[code] = {ch, false};
  if (set == 2) {
    for (auto [code, ch] : kReversedSet2) t[code] = {ch, false};
  } else {
    for (auto [code, ch] : kReversedSet1) t[code] = {ch, false};
  }
  t[96] = {kGlyph96, false};
  t[254] = {kOwnBlock, false};
  return t;
}

}  // namespace

const TC64GlyphTable& C64Glyphs(int set) {
  static const TC64GlyphTable kSet1 = Build(1);
  static const TC64GlyphTable kSet2 = Build(2);
  return set == 2 ? kSet2 : kSet1;
}

TCell C64Cell(int set, std::uint8_t code, TAttr attr) {
  const TC64Glyph& g = C64Glyphs(set)[code];
  return {g.Ch, g.Reversed ? SwapColours(attr) : attr};
}

}  // namespace tv
