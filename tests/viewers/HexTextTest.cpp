// The hex dump and the text view: line layout, addresses, padding of the last line, line
// ends and the PC characters a saved view gets.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "viewers/HexLines.h"
#include "viewers/TextLines.h"

namespace {

using view::THexLines;
using view::TTextLines;

// Returns size bytes counting up from first; values past 255 wrap when cast to char.
std::string Counting(int size, int first = 0) {
  std::string s;
  for (int i = 0; i < size; ++i) s.push_back(static_cast<char>(first + i));
  return s;
}

TEST(HexView, TwentyBytesWithTheLoadAddressSkipped) {
  // The first two bytes, 00 C0, are read low byte first as load address 0xC000.
  auto data = DataListFromBytes(Bytes({0x00, 0xC0}) + Counting(18, 0x41));
  THexLines hex(data.get(), nullptr, 1, true);
  EXPECT_EQ(hex.LoadAddress, 0xC000);
  const auto lines = AllLines(hex);
  ASSERT_EQ(lines.size(), 2u);
  // The second line is padded with blanks, so its character column starts where the first line's
  // does.
  EXPECT_EQ(lines[0],
            " C000:  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP");
  EXPECT_EQ(lines[1],
            " C010:  51 52                                              QR              ");
}

TEST(HexView, WithoutSkippingAddressesStartAtZero) {
  // Without skipping, the two address bytes are shown as data, and the addresses count from 0000.
  auto data = DataListFromBytes(Bytes({0x00, 0xC0, 0x09, 0x0D, 0xFF}));
  THexLines hex(data.get(), nullptr, 1, false);
  const auto lines = AllLines(hex);
  ASSERT_EQ(lines.size(), 1u);
  // A tab and other control codes are one blank each in PC characters.
  EXPECT_EQ(lines[0].substr(0, 24), " 0000:  00 C0 09 0D FF  ");
  EXPECT_EQ(lines[0].substr(THexLines::kCharColumn, 5),
            " " + Bytes({0xC0}) + "  " + Bytes({0xFF}));
}

// With skipping, a single byte is too short for a load address. The dump then has no lines, and
// LoadAddress stays 0.
TEST(HexView, EmptyAndOneByteFiles) {
  auto empty = DataListFromBytes("");
  THexLines none(empty.get(), nullptr, 2, true);
  EXPECT_EQ(none.LineCount(), 0);
  EXPECT_EQ(none.AsText(), "");
  auto one = DataListFromBytes("A");
  THexLines skipped(one.get(), nullptr, 2, true);
  EXPECT_EQ(skipped.LineCount(), 0);
  EXPECT_EQ(skipped.LoadAddress, 0);
  THexLines shown(one.get(), nullptr, 2, false);
  ASSERT_EQ(shown.LineCount(), 1);
  EXPECT_EQ(shown.Line(0).substr(0, 11), " 0000:  41 ");
}

TEST(HexView, TheCharacterColumnHoldsScreenCodesAndIsSavedInPcCharacters) {
  auto data = DataListFromBytes(Bytes({0x41, 0xC1, 0x12, 0xFF}));
  THexLines hex(data.get(), nullptr, 2, false);
  // In mode 2 the column holds screen codes; 41, C1, 12 and FF show as 1, 65, 146 and 94.
  EXPECT_EQ(hex.Line(0).substr(THexLines::kCharColumn, 4), Bytes({1, 65, 146, 94}));
  // Saved: mapping 4 instead of screen codes ("A", "a", blank, "~").
  EXPECT_EQ(hex.AsText().substr(THexLines::kCharColumn, 4), "Aa ~");
  EXPECT_EQ(hex.CharMode, 2);  // restored after saving
}

// The file has 1100 blocks of 254 bytes, but only 1023 of them are read: 1023 * 254 = 259,842
// bytes.
TEST(HexView, ALongFileIsShownUpToItsFirst1023Blocks) {
  auto data = DataListFromBytes(std::string(1100 * 254, 'x'));
  THexLines hex(data.get(), nullptr, 1, false);
  EXPECT_EQ(hex.FileSize, 259842);
  ASSERT_EQ(hex.LineCount(), (259842 + 15) / 16);
  // 259,842 = 16,240 lines of 16 bytes and 2 more; the address wraps at 16 bits.
  EXPECT_EQ(hex.Line(hex.LineCount() - 1).substr(0, 14), " F700:  78 78 ");
}

// One text view case: its label for failure messages, the file bytes and the lines expected.
struct TextCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// In mode 1 a tab shows as "<tab>" with a blank on each side. An end after the last line adds no
// empty line.
TEST(TextView, LineEnds) {
  const TextCase cases[] = {
      {"CR LF ends one line", "A\r\nB", {"A", "B"}},
      {"LF CR ends two", "A\n\rB", {"A", "", "B"}},
      {"a last line end adds nothing", "A\r", {"A"}},
      {"a tab", "A\tB", {"A <tab> B"}},
      {"empty lines", "\n\n", {"", ""}},
  };
  for (const TextCase& c : cases) {
    auto data = DataListFromBytes(c.bytes);
    TTextLines text(data.get(), nullptr, 1, false);
    EXPECT_EQ(AllLines(text), c.lines) << c.name;
  }
}

TEST(TextView, ALineWithoutEndGoesOnInTheNextAfter255Characters) {
  // With no line end, the text is cut every 255 characters: 600 = 255 + 255 + 90.
  auto data = DataListFromBytes(std::string(600, 'a'));
  TTextLines text(data.get(), nullptr, 1, false);
  const auto lines = AllLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 255u);
  EXPECT_EQ(lines[2].size(), 90u);
}

TEST(TextView, C64TextInScreenCodesAndAsSaved) {
  auto data = DataListFromBytes(Bytes({0x48, 0x49, 0xC1, 0x09}));
  TTextLines text(data.get(), nullptr, 3, false);
  // In mode 3, 48 and 49 show as screen codes 8 and 9, C1 shows as 65, and the tab becomes a
  // blank, "<tab>" in screen codes, and a blank.
  EXPECT_EQ(text.Line(0), Bytes({8, 9, 65, 32, 60, 20, 1, 2, 62, 32}));
  // Saving writes the same line in PC characters with a closing newline.
  EXPECT_EQ(text.AsText(), "hiA <tab> \n");
}

}  // namespace
