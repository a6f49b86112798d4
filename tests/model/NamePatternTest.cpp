// Patterns against names as a 1541 compares them: byte for byte over the 16-byte name field
// with its shifted-space (0xA0) padding.
#include <gtest/gtest.h>

#include "model/NamePattern.h"

namespace {

struct Case {
  const char* pattern;
  std::string name;  // stored bytes, padding left off unless the case is about it
  bool matches;
};

const std::string kShifted = "\xA0";

TEST(NamePattern, MatchesAsTheDriveDoes) {
  const Case cases[] = {
      {"GAME", "GAME", true},
      {"GAME", "GAMES", false},            // the name goes on where the pattern ends
      {"GAMES", "GAME", false},            // a pattern longer than the name
      {"GAME?", "GAME", false},            // "?" never stands for the padding
      {"GAME*", "GAME", true},             // "*" may stand for nothing
      {"G*", "GAME", true},
      {"*", "", true},
      {"*", "ANYTHING AT ALL!", true},
      {"X*", "GAME", false},
      {"G?ME", "GAME", true},
      {"G?ME", "GME", false},
      {"????", "GAME", true},
      {"???", "GAME", false},
      {"?????", "GAME", false},
      {"G*XYZ", "GAME", true},             // what follows "*" is never looked at
      {"game", "GAME", false},             // no case folding: PETSCII bytes differ
      {"GAME", "GAME" + kShifted + kShifted, true},  // padding given with the name
      {"AB", "AB" + kShifted + "CD", true},          // a shifted space ends the name early
      {"AB" "\xA0" "CD", "AB" + kShifted + "CD", true},
      {"AB?CD", "AB" + kShifted + "CD", false},
      {"AB" "\xA0", "AB", true},           // a shifted space in the pattern meets the padding
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", true},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", false},  // longer than the name field
      {"ABCDEFGHIJKLMNOP*", "ABCDEFGHIJKLMNOP", true},
      {"????????????????", "ABCDEFGHIJKLMNOP", true},
      {"?????????????????", "ABCDEFGHIJKLMNOP", false},
      {"", "", true},
      {"", "A", false},
      {"A*", "*", false},
      {"*", "*", true},
      {"\xC1\xC2", "\xC1\xC2", true},      // shifted letters compare as bytes
      {"a-long-pc-name.prg", "a-long-pc-name.prg", true},  // PC names beyond 16 bytes
      {"a-long-pc-name.p?g", "a-long-pc-name.prg", true},
      {"a-long-pc-name.pr", "a-long-pc-name.prg", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatchesPattern(c.pattern, c.name), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

TEST(NamePattern, OnlyStarAndQuestionMarkMakeAPattern) {
  EXPECT_TRUE(IsNamePattern("A*"));
  EXPECT_TRUE(IsNamePattern("?"));
  EXPECT_FALSE(IsNamePattern("GAME.PRG"));
  EXPECT_FALSE(IsNamePattern(""));
}

}  // namespace
