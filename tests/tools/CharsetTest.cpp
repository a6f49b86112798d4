// The screen font "charset.c64" the build puts into the program folder: layout of the two
// character sets, reversed glyphs, and that text glyphs can be told apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/HostFile.h"

namespace {

class Charset : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::ReadWholeFile(std::string(KELPTON_BIN_DIR) + "/charset.c64", bytes_), 0);
    ASSERT_EQ(bytes_.size(), 4096u);
  }
  // The 8 bytes of a screen code in set 1 or 2.
  std::string Glyph(int set, int code) const {
    return bytes_.substr(static_cast<std::size_t>((set - 1) * 2048 + code * 8), 8);
  }
  std::string bytes_;
};

TEST_F(Charset, ReversedGlyphsAreTheComplementsOfTheNormalOnes) {
  for (int set = 1; set <= 2; ++set) {
    for (int code = 0; code < 128; ++code) {
      const std::string normal = Glyph(set, code), reversed = Glyph(set, code + 128);
      for (std::size_t y = 0; y < 8; ++y) {
        ASSERT_EQ(static_cast<unsigned char>(reversed[y]),
                  static_cast<unsigned char>(~static_cast<unsigned char>(normal[y])))
            << "set " << set << " code " << code << " row " << y;
      }
    }
  }
  EXPECT_EQ(Glyph(1, 32), std::string(8, '\0'));
  EXPECT_EQ(Glyph(1, 160), std::string(8, '\xFF'));
  EXPECT_EQ(Glyph(2, 32), std::string(8, '\0'));
}

TEST_F(Charset, TheSetsDifferOnlyInTheLettersAndFourGraphics) {
  const std::set<int> differ = {94, 95, 105, 122};
  for (int code = 0; code < 128; ++code) {
    const bool letter = (code >= 1 && code <= 26) || (code >= 65 && code <= 90);
    EXPECT_EQ(Glyph(1, code) == Glyph(2, code), !letter && differ.count(code) == 0)
        << "code " << code;
  }
  // Set 2 keeps the capitals of set 1, moved up by 64.
  for (int code = 1; code <= 26; ++code) EXPECT_EQ(Glyph(2, 64 + code), Glyph(1, code)) << code;
}

TEST_F(Charset, TextGlyphsAreDistinctAndLettersKeepTheRightColumnFree) {
  std::set<std::string> seen;
  for (int code = 0; code < 64; ++code) {
    EXPECT_TRUE(seen.insert(Glyph(1, code)).second) << "set 1 code " << code;
  }
  for (int code = 1; code <= 26; ++code) {
    EXPECT_TRUE(seen.insert(Glyph(2, code)).second) << "set 2 code " << code;
  }
  // Letters and digits never touch the next character.
  auto rightColumnFree = [](const std::string& g) {
    for (char row : g) {
      if (static_cast<unsigned char>(row) & 1u) return false;
    }
    return true;
  };
  for (int code = 1; code <= 26; ++code) {
    EXPECT_TRUE(rightColumnFree(Glyph(1, code))) << "capital " << code;
    EXPECT_TRUE(rightColumnFree(Glyph(2, code))) << "small " << code;
  }
  for (int code = 48; code <= 57; ++code) EXPECT_TRUE(rightColumnFree(Glyph(1, code))) << code;
}

}  // namespace
