#include <gtest/gtest.h>

#include "formats/PcNames.h"
#include "model/FileType.h"

namespace {

TEST(PcNames, ContainerBaseNames) {
  const struct {
    const char* c64;
    const char* base;
  } cases[] = {
      {"MY GAME-2", "MY_GAME2"},       // MY_GAME_2 is 9 long: the last "_" goes
      {"ABCDEFGHIJKL", "ABCDFGHJ"},    // vowels behind B first (I, E), then K and L
      {"!?*\xC1\xC2", "C64FILE"},      // nothing usable: shifted letters are dropped too
      {"game", "C64FILE"},             // lower case is dropped, not folded
      {"MY GAME-DISK 2", "MYGMDSK2"},  // blanks first, then vowels from the end
      {"AEIOUAEIOU", "AEIOUAEI"},      // all vowels: letters go from the end
      {"A1B2C3D4E5F6", "A1B23456"},    // letters go from the end, digits stay
      {"1234567890", "12345678"},      // then the name is cut
      {"SHORT", "SHORT"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeDosName(c.c64), c.base) << c.c64;
}

TEST(PcNames, PlainBaseNames) {
  const struct {
    const char* c64;
    const char* base;
  } cases[] = {
      {"NAME", "NAME"},      {"my game", "my_game"},  {"A  . B", "A_B"},
      {"../../etc", "_etc"}, {"\xA0\xFF", "C64FILE"}, {"LONGERTHANEIGHT", "LONGERTH"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainBaseName(c.c64), c.base) << c.c64;
}

TEST(PcNames, NoNameLeavesItsFolder) {
  // Every byte value, in every position that matters, gives a name of safe characters only.
  for (int b = 0; b < 256; ++b) {
    const std::string c64 =
        std::string(1, static_cast<char>(b)) + "./" + std::string(1, static_cast<char>(b));
    for (const std::string& name : {MakeDosName(c64), PlainBaseName(c64)}) {
      EXPECT_EQ(name.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "abcdefghijklmnopqrstuvwxyz_"),
                std::string::npos)
          << "byte " << b << " gave " << name;
      EXPECT_LE(name.size(), 8u);
    }
  }
}

TEST(PcNames, LettersAndExtensions) {
  EXPECT_EQ(ContainerLetter(ftype::Prg), 'P');
  EXPECT_EQ(ContainerLetter(ftype::Seq), 'S');
  EXPECT_EQ(ContainerLetter(ftype::Rel), 'R');
  EXPECT_EQ(ContainerLetter(ftype::Frozen), 'F');
  EXPECT_EQ(ContainerLetter(ftype::PcFile), 'P');
  EXPECT_EQ(PlainExtension(ftype::Seq, false), "SEQ");
  EXPECT_EQ(PlainExtension(ftype::PcFile, false), "PRG");
  EXPECT_EQ(PlainExtension(ftype::Seq, true), "GEO");
}

}  // namespace
