// GEOS files in the viewer: the signature and its variants, the type detection, the
// information page with its icon, GeoWrite text, GeoPaint pages, and damaged files.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "model/BlockList.h"
#include "platform/HostFile.h"
#include "support/Corpus.h"
#include "tv/Cells.h"
#include "viewers/Detection.h"
#include "viewers/Geos.h"
#include "viewers/GeosLines.h"
#include "viewers/MakeLines.h"

using namespace view;

namespace {

// The function-local statics open kelpton.res from the build's bin folder once per process and
// keep its "GeosView" strings. If the file does not open, the result is null, and TGeosLines gets
// null labels.
const tv::TStringList* GeosLabels() {
  static std::unique_ptr<tv::TResourceFile> res =
      tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR) + "/kelpton.res");
  static std::unique_ptr<tv::TStringList> list = res ? res->GetStrings("GeosView") : nullptr;
  return list.get();
}

// A CVT file made from the documented layout: the entry block with the signature, the info
// block (class name at 75, author at 95, description at 158, icon at 3), and for a VLIR file
// the record table and the records, each padded to whole blocks but the last.
struct GeosFile {
  std::string name = "Test Document";
  // This value is written at byte 22 of the entry block and byte 67 of the info block, and
  // detection combines it with className.
  std::uint8_t geosType = 7;
  std::string className = "Write Image V2.1";
  std::string author;
  std::string description;
  // 63 bytes, which the info page test reads as 21 rows of 3 bytes: 24 pixels per row, with bit 7
  // leftmost.
  std::string icon = std::string(63, '\0');
  // It goes at byte 30 of the entry block, and only its own length is replaced. A shorter
  // signature therefore leaves zeros after it.
  std::string signature = "PRG formatted GEOS file V1.0";
  std::vector<std::string> records;  // empty strings are absent records

  // Three 254-byte blocks (entry, info, record table) come first. Record data therefore starts at
  // byte 762, and the first record's table entry is at byte 508, the offsets the damage test
  // relies on.
  std::string Bytes() const {
    std::string entry(254, '\0');
    entry[0] = static_cast<char>(0x83);
    std::string padded = name;
    // The name field is always 16 bytes, with 0xA0 filling the rest.
    padded.resize(16, '\xA0');
    entry.replace(3, 16, padded);
    entry[21] = 1;
    entry[22] = static_cast<char>(geosType);
    // The info page shows these as 20.8.88 13:05, so the order is year, month, day, hour, minute.
    const char date[] = {88, 8, 20, 13, 5};
    entry.replace(23, 5, date, 5);
    entry.replace(30, signature.size(), signature);
    std::string info(254, '\0');
    info[0] = 3;
    info[1] = 21;
    info[2] = static_cast<char>(0xBF);
    info.replace(3, 63, icon);
    info[67] = static_cast<char>(geosType);
    info.replace(75, className.size(), className);
    info.replace(95, author.size(), author);
    info.replace(158, description.size(), description);
    std::string table(254, '\0');
    std::string body;
    // Each record has a two-byte table entry. An absent record gets 0 blocks and 0xFF. Otherwise
    // the entry holds the block count and the bytes used in the last block plus one: 600 bytes
    // give (600 + 253) / 254 = 3 blocks and 600 - 508 + 1 = 93.
    for (std::size_t r = 0; r < records.size(); ++r) {
      const std::string& rec = records[r];
      if (rec.empty()) {
        table[2 * r + 1] = static_cast<char>(0xFF);
        continue;
      }
      const std::size_t blocks = (rec.size() + 253) / 254;
      table[2 * r] = static_cast<char>(blocks);
      table[2 * r + 1] = static_cast<char>(rec.size() - (blocks - 1) * 254 + 1);
      body += rec;
      // Every record but the last is padded with zeros to whole blocks, so each following record
      // starts on a block boundary; a 600-byte record gets 162 bytes of padding.
      if (r + 1 < records.size()) body.resize(body.size() + (blocks * 254 - rec.size()), '\0');
    }
    return entry + info + table + body;
  }
};

// This ruler of 27 bytes, 0x11 and then 26 bytes of 0x01, is placed before the text of each
// GeoWrite record in these tests.
std::string Ruler() { return "\x11" + std::string(26, '\x01'); }

}  // namespace

// A zero byte in place of the version, an SEQ prefix and V1.1 still count as GEOS. A shortened
// signature, a USR prefix and lower case do not. The default type 7 and class make a recognised
// file a GeoWrite document.
TEST(GeosDetection, SignatureVariantsAreRecognised) {
  const struct {
    std::string signature;
    bool geos;
  } cases[] = {{"PRG formatted GEOS file V1.0", true},
               {std::string("PRG formatted GEOS file\0", 24), true},
               {"SEQ formatted GEOS file V1.0", true},
               {"PRG formatted GEOS file V1.1", true},
               {"PRG formatted GEOS fil", false},
               {"USR formatted GEOS file V1.0", false},
               {"prg formatted geos file V1.0", false}};
  for (const auto& c : cases) {
    GeosFile f;
    f.signature = c.signature;
    f.records = {"x"};
    const TFileTypeInfo info = DetectFileType(DataListFromBytes(f.Bytes()).get());
    EXPECT_EQ(info.Code == gtype::GeoWrite, c.geos) << c.signature;
  }
}

// The code depends on both the GEOS type and the class: the GeoWrite class with type 8 is a font,
// and the paint class with type 6 is a plain GEOS file. The album classes match in lower case.
// Every row expects the Ibm mapping.
TEST(GeosDetection, TypeCodesByGeosTypeAndClass) {
  const struct {
    std::uint8_t type;
    const char* className;
    std::uint16_t code;
    const char* name;
  } cases[] = {{7, "Write Image V2.1", 131, "GeoWrite document"},
               {3, "Paint Image V1.1", 130, "GeoPaint document"},
               {4, "Photo Scrap V1.0", 133, "Geos photo scrap"},
               {7, "Text  Scrap V1.0", 134, "Geos text scrap"},
               {7, "photo album V2.1", 135, "Geos photo album"},
               {7, "text  album V1.0", 136, "Geos text album"},
               {7, "Publish Doc V1.0", 137, "GeoPublish document"},
               {8, "Write Image V2.1", 132, "Geos Font"},
               {6, "Paint Image V1.1", 129, "Geos file"},
               {7, "Other", 129, "Geos file"}};
  for (const auto& c : cases) {
    GeosFile f;
    f.geosType = c.type;
    f.className = c.className;
    const TFileTypeInfo info = DetectFileType(DataListFromBytes(f.Bytes()).get());
    EXPECT_EQ(info.Code, c.code) << c.className;
    EXPECT_EQ(info.Name, c.name) << c.className;
    EXPECT_EQ(info.Mapping, cmode::Ibm);
  }
}

// The page has 11 lines of 78 characters. Each line packs two icon rows into 24 columns starting
// at column 9, one character for each pair of pixels. The 21 rows fill 11 lines; the lower half of
// the last line (row 21) counts as unset.
TEST(GeosInfoPage, ShowsTheIconCellByCellAndTheFileFacts) {
  GeosFile f;
  f.geosType = 6;
  f.className = "geoTest     V1.0";
  f.author = "A. Author";
  // The expected text shows {|} as umlauts, and the description is wrapped at a fixed width even
  // inside a word ("thre" / "e").
  f.description = "Draws {|} and more: a description long enough for three lines of it.";
  // The mixing formula gives a varied bit pattern, so each of the four character cases occurs.
  for (std::size_t i = 0; i < f.icon.size(); ++i) f.icon[i] = static_cast<char>((i * 37 + 11) ^ (i << 3));
  TGeosLines lines(DataListFromBytes(f.Bytes()).get(), GeosLabels());
  ASSERT_EQ(lines.LineCount(), 11);
  for (int l = 0; l < 11; ++l) {
    const std::string line = lines.Line(l);
    ASSERT_EQ(line.size(), 78u);
    for (int x = 0; x < 24; ++x) {
      auto bit = [&](int y) {
        return y < 21 && ((static_cast<std::uint8_t>(f.icon[static_cast<std::size_t>(y * 3 + x / 8)]) >> (7 - x % 8)) & 1);
      };
      const bool up = bit(2 * l), down = bit(2 * l + 1);
      const auto expected = static_cast<std::uint8_t>(up && down ? 219 : up ? 223 : down ? 220 : ' ');
      EXPECT_EQ(static_cast<std::uint8_t>(line[static_cast<std::size_t>(8 + 1 + x)]), expected)
          << "line " << l << " column " << x;
    }
  }
  const std::string text = lines.AsText();
  for (const char* expected : {"File name:    Test Document", "Class:        geoTest     V1.0",
                               "Structure:    VLIR", "GEOS type:    Application",
                               "Author:       A. Author", "Date:         20.8.88   13:05",
                               "Description:  Draws \u00e4\u00f6\u00fc and more:  ",
                               "  a description long enough for thre ", "  e lines of it.  "}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// A real file from the corpus is detected as a plain GEOS file, and its info page is checked for
// known facts. The test is skipped when the corpus is absent.
TEST(GeosInfoPage, TheRealConfigureCvt) {
  SKIP_WITHOUT_CORPUS();
  std::string bytes;
  ASSERT_EQ(platform::ReadWholeFile(CorpusPath("cvt/configure-v2.0.cvt"), bytes), 0);
  const TBlockList data = DataListFromBytes(bytes);
  const TFileTypeInfo info = DetectFileType(data.get());
  EXPECT_EQ(info.Code, gtype::File);
  const std::string text = TGeosLines(data.get(), GeosLabels()).AsText();
  for (const char* expected : {"File name:    CONFIGURE", "Class:        Configure   V2.0",
                               "GEOS type:    Auto Execute", "Author:       Berkeley Softworks ",
                               "Date:         20.8.88   13:45", "Allows varying disk"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// The first record holds a tab, CR line ends, "{~" and a page break. The second record is absent
// and adds nothing. In the third, the text ends at the zero byte, so "garbage" never appears. The
// bytes after each ruler do not show in the output.
TEST(GeoWrite, TextWithTabsLineBreaksAndPages) {
  GeosFile f;
  f.records = {Ruler() + std::string("\x17\x09\x00\x00", 4) + "Name:\tKelpton\rGr{~e\r\x0c",
               "", Ruler() + "Page two" + std::string("\x10\x02\x10\x00\x40", 5) +
                       std::string("\rend\0garbage", 12)};
  const TBlockList data = DataListFromBytes(f.Bytes());
  const auto lines = MakeLines(vkind::Text, data.get(), nullptr, cmode::Ibm, false, gtype::GeoWrite);
  // The view expands the tab to column 8 and shows "{~" as PC characters 0x84 and 0xE1. The form
  // feed becomes an empty line.
  EXPECT_EQ(AllLines(*lines), (std::vector<std::string>{"Name:   Kelpton", "Gr\x84\xE1" "e", "", "Page two", "end"}));
  // Saved text keeps the tab and the form feed and writes the letters as UTF-8.
  EXPECT_EQ(lines->AsText(), "Name:\tKelpton\nGr\u00e4\u00dfe\n\f\nPage two\nend");
}

TEST(GeoWrite, LongTextIsCutIntoSegmentsOf240) {
  std::vector<TGeoWriteSegment> segments;
  // 500 characters give 240 + 240 + 20.
  AppendGeoWriteText(std::string(500, 'a'), segments);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].Text.size(), 240u);
  EXPECT_EQ(segments[2].Text.size(), 20u);
}

TEST(GeoPaint, RunOfThreeBytesAndTheOtherCodes) {
  // Whatever the input, the unpacked record is 1280 bytes. 83 FF yields three bytes of FF, and the
  // rest stays zero.
  const std::string unpacked = UnpackPaintRecord(std::string("\x83\xFF", 2));
  ASSERT_EQ(unpacked.size(), 1280u);
  EXPECT_EQ(unpacked.substr(0, 4), std::string("\xFF\xFF\xFF\x00", 4));
  // Traced against the expectation: 02 copies the next two bytes, 42 repeats the following
  // eight-byte group twice, 00 and 80 add nothing, and 81 33 gives one 33.
  const std::string codes = UnpackPaintRecord(
      std::string("\x02\x11\x22\x42\x01\x02\x03\x04\x05\x06\x07\x08\x00\x80\x81\x33", 16));
  EXPECT_EQ(codes.substr(0, 19), std::string("\x11\x22\x01\x02\x03\x04\x05\x06\x07\x08"
                                             "\x01\x02\x03\x04\x05\x06\x07\x08\x33", 19));
}

TEST(GeoPaint, RecordsThatWouldOverflowTheirCardRowsStopThere) {
  // 127 * 20 bytes of runs and a pattern of 63 cards, far more than two card rows.
  std::string record;
  // Each FF 55 pair adds 127 bytes of 0x55 (compare 83 FF giving three), so 20 pairs alone give
  // 2540 bytes.
  for (int i = 0; i < 20; ++i) record += "\xFF\x55";
  record += std::string("\x7F", 1) + "ABCDEFGH";
  record += std::string("\x40", 1) + std::string(10, 'z');  // a literal run cut by the end
  // The output is still capped at 1280 bytes.
  EXPECT_EQ(UnpackPaintRecord(record).size(), 1280u);
  // A pattern code followed by only three of its eight bytes.
  EXPECT_EQ(UnpackPaintRecord(std::string("\x7F" "ABC", 4)).size(), 1280u);
  // A run code with no byte left to repeat.
  EXPECT_EQ(UnpackPaintRecord(std::string("\xC0", 1)).size(), 1280u);
}

// The page is 640 by 720 and is built from 45 records of 16 pixel rows each. Record 1 therefore
// covers rows 16 to 31, and record 44 covers rows 704 to 719.
TEST(GeoPaint, ThePageFollowsTheCardLayoutInverted) {
  GeosFile f;
  f.geosType = 7;
  f.className = "Paint Image V1.1";
  std::string cards(1280, '\0');
  // The mixing formula gives varied bytes, so a wrong bit order or card order shows up.
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = static_cast<char>(i * 7 + (i >> 5));
  std::string packed;
  // Each 0x40 code is followed by 64 bytes taken as they stand, like the cut literal run in the
  // previous test; twenty of them fill exactly 1280 bytes.
  for (std::size_t at = 0; at < cards.size(); at += 64) packed += "\x40" + cards.substr(at, 64);
  f.records.assign(45, "");
  f.records[1] = packed;
  f.records[44] = std::string("\x83\xFF", 2);
  const TPicture page = DecodeGeoPaint(TCvtFile(f.Bytes()));
  ASSERT_EQ(page.Width, 640);
  ASSERT_EQ(page.Height, 720);
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 640; ++x) {
      // In the card layout, one card row is 640 bytes (80 cards of 8) and each card is 8 bytes,
      // one per pixel line. Pixel (9, 10) reads byte 640 + 8 + 2 = 650, bit 6. A set bit is ink,
      // 0, and a clear bit is paper, 1.
      const auto byte = static_cast<std::uint8_t>(cards[static_cast<std::size_t>((y / 8) * 640 + (x / 8) * 8 + y % 8)]);
      wrong += page.At(x, 16 + y) != (((byte >> (7 - x % 8)) & 1) ? 0 : 1);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(page.At(0, 0), 1);       // an empty record is white paper
  // Three bytes of ink start the last record: the top three lines of its first card.
  EXPECT_EQ(page.At(7, 704), 0);
  // Pixel 8 lies in the next card, which stays zero and is therefore paper.
  EXPECT_EQ(page.At(8, 704), 1);
  EXPECT_EQ(page.At(0, 706), 0);
  EXPECT_EQ(page.At(0, 707), 1);
}

// The cuts fall in the entry block, the info block, the table and the body, and one byte short of
// the end. Each decoder must run on every cut; only the absence of a crash is checked.
TEST(GeosDamage, TruncatedFilesAndRecordsPastTheEnd) {
  GeosFile f;
  f.records = {Ruler() + "text", std::string(600, 'x'), "\x83\xFF"};
  const std::string whole = f.Bytes();
  for (std::size_t length : {std::size_t{0}, std::size_t{40}, std::size_t{60}, std::size_t{300},
                             std::size_t{600}, std::size_t{770}, whole.size() - 1}) {
    const std::string cut = whole.substr(0, length);
    const TBlockList data = DataListFromBytes(cut);
    TFileTypeInfo info = DetectFileType(data.get());
    TGeosLines(data.get(), GeosLabels()).AsText();
    TGeoWriteLines(data.get()).AsText();
    DecodeGeoPaint(TCvtFile(cut));
  }
  // A record table claiming 200 blocks for the first record reads what the file holds.
  std::string bad = whole;
  // Byte 508 is the first table entry: the block count of record 0.
  bad[508] = static_cast<char>(200);
  const TCvtFile file(bad);
  // Record 0 now reads from byte 762 to the end of the file. Record 1 gets nothing, 127 lies past
  // the table's 127 entries, and -1 is out of range.
  EXPECT_EQ(file.Record(0).size(), bad.size() - 762);
  EXPECT_TRUE(file.Record(1).empty());
  EXPECT_TRUE(file.Record(127).empty());
  EXPECT_TRUE(file.Record(-1).empty());
}
