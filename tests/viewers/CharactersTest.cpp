// The C64 character tables and the character mappings, checked against well-known codes.
#include <gtest/gtest.h>

#include "model/Petscii.h"
#include "tv/C64Glyphs.h"
#include "viewers/CharMapping.h"

namespace {

struct GlyphCase {
  int set;
  int code;
  char32_t ch;
  bool reversed;
};

TEST(C64Glyphs, WellKnownCodesOfBothSets) {
  const GlyphCase cases[] = {
      {1, 0x00, U'@', false},         {1, 0x01, U'A', false},        {2, 0x01, U'a', false},
      {1, 0x1A, U'Z', false},         {2, 0x1A, U'z', false},        {1, 0x1C, U'£', false},
      {1, 0x1E, U'↑', false},         {1, 0x1F, U'←', false},        {1, 0x30, U'0', false},
      {1, 0x41, U'♠', false},         {2, 0x41, U'A', false},        {1, 0x5A, U'♦', false},
      {2, 0x5A, U'Z', false},         {1, 0x5E, U'π', false},        {2, 0x5E, U'\U0001FB96', false},
      {1, 0x5D, U'│', false},         {1, 0x66, U'▒', false},        {2, 0x7A, U'✓', false},
      {1, 0x7A, U'\U0001FB7F', false}, {1, 0x81, U'A', true},        {2, 0x81, U'a', true},
      {1, 0xA0, U' ', true},          {1, 0xE0, U'█', false},        {1, 0xE1, U'▐', false},
      {2, 0xDE, U'\U0001FB95', false}, {1, 0xDE, U'π', true},        {2, 0xFA, U'\U0001FBB1', false},
      {1, 0xE9, U'◢', false},         {2, 0xE9, U'\U0001FB99', true},
      // The screen font's own rules: 96 shows glyph 254 of set 1, 254 a small block.
      {1, 96, U'▟', false},           {2, 96, U'▟', false},          {1, 254, U'■', false},
  };
  for (const GlyphCase& c : cases) {
    const tv::TC64Glyph& g = tv::C64Glyphs(c.set)[static_cast<std::size_t>(c.code)];
    EXPECT_EQ(g.Ch, c.ch) << "set " << c.set << " code " << c.code;
    EXPECT_EQ(g.Reversed, c.reversed) << "set " << c.set << " code " << c.code;
  }
}

TEST(C64Glyphs, ReversedCodesSwapTheColours) {
  EXPECT_EQ(tv::C64Cell(1, 0x81, 0x1E), (tv::TCell{U'A', 0xE1}));
  EXPECT_EQ(tv::C64Cell(1, 0x01, 0x1E), (tv::TCell{U'A', 0x1E}));
  EXPECT_EQ(tv::C64Cell(1, 0xE0, 0x1E), (tv::TCell{U'█', 0x1E}));
}

struct MapCase {
  int mode;
  int in;
  int out;
};

TEST(CharMapping, EveryMappingOnItsBorderCases) {
  const MapCase cases[] = {
      // PC characters: control codes become blanks.
      {1, 10, 32}, {1, 65, 65}, {1, 200, 200},
      // PETSCII to screen codes.
      {2, 65, 1}, {2, 193, 65}, {2, 18, 146}, {2, 255, 94}, {2, 32, 32}, {2, 97, 65},
      {2, 140, 204}, {2, 170, 106}, {3, 65, 1}, {2, 160, 32} /* 96 shows as a blank */,
      // Their PC forms: shifted letters fold onto the plain ones; set 2 swaps the case.
      {4, 65, 65}, {4, 193, 97}, {4, 230, 166}, {4, 255, 126}, {4, 5, 32},
      {5, 65, 97}, {5, 193, 65}, {5, 49, 49},
      // Screen codes shown unchanged, and their PC forms.
      {6, 1, 1}, {7, 200, 200}, {8, 1, 65}, {8, 129, 65}, {8, 94, 227}, {8, 96, 32},
      {9, 1, 97}, {9, 122, 251}, {9, 65, 65},
  };
  for (const MapCase& c : cases) {
    EXPECT_EQ(view::MapChar(c.mode, static_cast<std::uint8_t>(c.in)), c.out)
        << "mode " << c.mode << " byte " << c.in;
  }
}

TEST(CharMapping, NamesAreUpperCasedBeforeMapping) {
  std::string line;
  view::AppendName(line, 2, "<clr>");
  EXPECT_EQ(line, std::string("<") + char(3) + char(12) + char(18) + ">");
  line.clear();
  view::AppendName(line, 5, "<clr>");
  EXPECT_EQ(line, "<clr>");
}

}  // namespace
