// Picture formats of "kl-image.cfg", decoding into colour indexes, and the PCX and PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/Corpus.h"
#include "support/TempDir.h"
#include "model/BlockList.h"
#include "platform/HostFile.h"
#include "viewers/Detection.h"
#include "viewers/Picture.h"
#include "viewers/PictureFiles.h"
#include "viewers/PictureFormats.h"

using namespace view;

namespace {

// Any status from ReadWholeFile is ignored. A missing file gives whatever it left in a string that
// starts empty.
std::string ReadFile(const std::string& path) {
  std::string data;
  platform::ReadWholeFile(path, data);
  return data;
}

// Past the end of the string this reads 0, the same as the renderer does for truncated files.
std::uint8_t Byte(const std::string& s, std::size_t i) {
  return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
}

// The colour of pixel (x, y) worked out from the documented layout, one pixel at a time:
// the bitmap byte of cell (x/8, y/8) at cy*320 + cx*8 + y%8, leftmost pixel in bit 7.
std::uint8_t ReferencePixel(const std::string& file, const TPictureFormat& f, int x, int y) {
  const std::size_t base = 2;  // offsets count after the load address
  const std::size_t cell = static_cast<std::size_t>((y / 8) * 40 + x / 8);
  const std::uint8_t bits =
      Byte(file, base + static_cast<std::size_t>(f.Bitmap) + static_cast<std::size_t>((y / 8) * 320 + (x / 8) * 8 + y % 8));
  const std::uint8_t screen = Byte(file, base + static_cast<std::size_t>(f.Screen) + cell);
  // Hires: a set bit takes the screen byte's high nibble and a clear bit its low nibble; 0x52
  // gives ink 5 and paper 2.
  if (f.Colour < 0) return (bits >> (7 - x % 8)) & 1 ? screen >> 4 : screen & 15;
  // Multicolour uses two bits per two pixels; x = 5 is pair 2, shifted right by 2.
  const int pair = (bits >> (6 - 2 * ((x % 8) / 2))) & 3;
  // Pair 0 takes the background byte's low nibble, or 0 without a background. Pairs 1 and 2 take
  // the screen nibbles, and pair 3 takes the colour memory byte of the cell.
  if (pair == 0) return f.Background < 0 ? 0 : Byte(file, base + static_cast<std::size_t>(f.Background)) & 15;
  if (pair == 1) return screen >> 4;
  if (pair == 2) return screen & 15;
  return Byte(file, base + static_cast<std::size_t>(f.Colour) + cell) & 15;
}

void ExpectMatchesReference(const std::string& file, const TPictureFormat& f) {
  // The rendered picture must be 320 by 200, and the mismatched pixels are counted.
  const TPicture picture = RenderC64Picture(file, &f);
  ASSERT_EQ(picture.Width, 320);
  ASSERT_EQ(picture.Height, 200);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) wrong += picture.At(x, y) != ReferencePixel(file, f, x, y);
  EXPECT_EQ(wrong, 0) << f.Name;
}

// Sets KELPTON_HOME for one test, so the table is read from a folder of the test's own.
class ProgramHome {
 public:
  explicit ProgramHome(const std::string& folder) {
    // The previous value is kept, so the destructor can restore it or remove the variable it
    // added.
    if (const char* old = std::getenv("KELPTON_HOME")) old_ = old, hadOld_ = true;
    ::setenv("KELPTON_HOME", folder.c_str(), 1);
  }
  ~ProgramHome() {
    if (hadOld_) ::setenv("KELPTON_HOME", old_.c_str(), 1);
    else ::unsetenv("KELPTON_HOME");
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// A linear congruential sequence whose bits 16 to 23 give each byte. The same seed always gives
// the same bytes.
std::string PseudoRandom(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (char& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return s;
}

}  // namespace

TEST(PictureFormats, LinesOfTheTable) {
  // Comments, blank lines and lines without a quoted name are skipped, leaving 4 of the 7 lines.
  // CR LF and tabs are accepted. The fields after the name are load address, size, bitmap, screen,
  // colour and background.
  const auto formats = ParsePictureFormats(
      "# comment\n"
      "\n"
      "   \"Koala\" 24576 10003 0 8000 9000 10000\r\n"
      "\"Hires\"\t8192 9009 0 8000 none -\n"
      "\"A name far longer than thirty characters\" 1 2 3 4 5 6\n"
      "no quotes 1 2 3\n"
      "\"Short\" 99999999999 -5 7\n");
  ASSERT_EQ(formats.size(), 4u);
  EXPECT_EQ(formats[0].Name, "Koala");
  EXPECT_EQ(formats[0].LoadAddress, 24576);
  EXPECT_EQ(formats[0].Size, 10003);
  EXPECT_EQ(formats[0].Background, 10000);
  EXPECT_TRUE(formats[0].Multicolour());
  // Both "none" and "-" read as -1, and without colour memory the format is not multicolour.
  EXPECT_EQ(formats[1].Colour, -1);
  EXPECT_EQ(formats[1].Background, -1);
  EXPECT_FALSE(formats[1].Multicolour());
  // Names are cut to 30 characters.
  EXPECT_EQ(formats[2].Name.size(), 30u);
  // Fields that are no numbers, too large or missing are -1.
  EXPECT_EQ(formats[3].LoadAddress, -1);
  EXPECT_EQ(formats[3].Size, -1);
  EXPECT_EQ(formats[3].Bitmap, 7);
  EXPECT_EQ(formats[3].Screen, -1);
}

TEST(PictureFormats, TheFirstFiftyFiveFormatsAreRead) {
  std::string text;
  // Sixty lines are written, but parsing stops after 55.
  for (int i = 0; i < 60; ++i) text += "\"F" + std::to_string(i) + "\" " + std::to_string(i) + " 9009 0\n";
  const auto formats = ParsePictureFormats(text);
  ASSERT_EQ(formats.size(), 55u);
  EXPECT_EQ(formats.back().Name, "F54");
}

TEST(PictureFormats, TableLineRecognisesAKoalaFileAndRendersMulticolour) {
  TempDir dir;
  ProgramHome home(dir.Root());
  // The test writes a table in the temporary home, which detection reads from KELPTON_HOME.
  platform::WriteWholeFile(dir.Path("kl-image.cfg"), "\"Test Koala\" 24576 10003 0 8000 9000 10000\n");
  // Load address 0x6000 = 24576. The size 10003 counts the two address bytes and the 10001 bytes
  // of data.
  std::string file = std::string("\x00\x60", 2) + PseudoRandom(10001, 7);
  TFileTypeInfo info = DetectFileType(DataListFromBytes(file).get());
  EXPECT_EQ(info.Code, dtype::Picture);
  EXPECT_EQ(info.Name, "Test Koala");
  EXPECT_EQ(info.Mapping, cmode::Cbm1);
  // One byte more or another load address is no longer that format.
  EXPECT_NE(DetectFileType(DataListFromBytes(file + "x").get()).Code, dtype::Picture);
  // Load address 0x4000 no longer matches the table line.
  file[1] = 0x40;
  EXPECT_NE(DetectFileType(DataListFromBytes(file).get()).Code, dtype::Picture);
}

TEST(PictureFormats, AMissingTableGivesNoFormats) {
  TempDir dir;
  ProgramHome home(dir.Root());
  EXPECT_TRUE(LoadPictureFormats().empty());
  const std::string koala = std::string("\x00\x60", 2) + PseudoRandom(10001, 3);
  EXPECT_EQ(DetectFileType(DataListFromBytes(koala).get()).Code, dtype::Unknown);
  // Such a file can still be shown as a plain bitmap.
  EXPECT_FALSE(PictureOfFile(DataListFromBytes(koala).get()).Empty());
}

TEST(PictureRendering, MulticolourAndHiresFollowTheDocumentedLayout) {
  // 10,242 bytes cover every offset used by the five lines below. These cover multicolour, hires,
  // a bitmap after the screen, colour memory at offset 0, and multicolour without background.
  const std::string file = std::string("\x00\x60", 2) + PseudoRandom(10240, 11);
  for (const char* line : {"\"m\" 24576 10003 0 8000 9000 10000", "\"h\" 8192 9009 0 8000 - -",
                           "\"d\" 23552 9218 1024 0 - -", "\"v\" 22528 10050 2048 1024 0 2024",
                           "\"b\" 1 1 0 8000 9000 -"}) {
    ExpectMatchesReference(file, ParsePictureFormats(line).at(0));
  }
}

TEST(PictureRendering, HiresWithoutColourMemoryUsesTheScreenByteOfEachCell) {
  std::string file(2 + 9007, '\0');
  // Pixels 8 to 11 are set, so they take ink 5, the high nibble of 0x52. Pixel 12 takes paper 2.
  file[2 + 8] = static_cast<char>(0xF0);           // cell 1, row 0: four set pixels, four clear
  file[2 + 8000 + 1] = static_cast<char>(0x52);    // cell 1: ink 5, paper 2
  // All of cell 0's bits are clear, so every pixel in it is 14, the low nibble of 0x6E.
  file[2 + 8000 + 0] = static_cast<char>(0x6E);    // cell 0: all clear, paper 14
  // With no colour or background fields, both are -1, and the format is hires.
  const TPicture p = RenderC64Picture(file, &ParsePictureFormats("\"h\" 8192 9009 0 8000").at(0));
  EXPECT_EQ(p.At(8, 0), 5);
  EXPECT_EQ(p.At(11, 0), 5);
  EXPECT_EQ(p.At(12, 0), 2);
  EXPECT_EQ(p.At(0, 0), 14);
  EXPECT_EQ(p.At(3, 7), 14);
}

TEST(PictureRendering, PlainBitmapIsWhiteOnBlackAndShortFilesAreNoPicture) {
  // The bitmap starts after the two-byte load address and spans 8000 bytes, so an 8000-byte file
  // lacks its last two.
  std::string file(8000, '\0');
  // Bit 7 of the first bitmap byte is pixel (0, 0), which is white, 1.
  file[2] = static_cast<char>(0x80);
  const TPicture p = PictureOfFile(DataListFromBytes(file).get());
  ASSERT_FALSE(p.Empty());
  EXPECT_EQ(p.At(0, 0), 1);
  EXPECT_EQ(p.At(1, 0), 0);
  // The last two bitmap bytes lie past the end of the file and read as 0.
  EXPECT_EQ(p.At(319, 199), 0);
  // 7999 bytes, or no data at all, give an empty picture.
  EXPECT_TRUE(PictureOfFile(DataListFromBytes(std::string(7999, '\xFF')).get()).Empty());
  EXPECT_TRUE(PictureOfFile(nullptr).Empty());
}

TEST(PictureRendering, TruncatedFilesAndOffsetsPastTheDataReadZeros) {
  const TPictureFormat far = ParsePictureFormats("\"far\" 1 1 20000 30000 40000 50000").at(0);
  // Every offset lies past the 100 bytes, so every pixel reads as 0.
  const TPicture p = RenderC64Picture(std::string(100, '\xFF'), &far);
  EXPECT_TRUE(std::all_of(p.Pixels.begin(), p.Pixels.end(), [](std::uint8_t c) { return c == 0; }));
  const TPicture q = RenderC64Picture("\x01", &far);
  // Even a one-byte file gives a full 320 by 200 picture.
  EXPECT_EQ(q.Pixels.size(), 64000u);
}

TEST(PictureRendering, RealPicturesOfTheCorpus) {
  SKIP_WITHOUT_CORPUS();
  const auto formats = ParsePictureFormats(ReadFile(std::string(KELPTON_SOURCE_DIR) + "/data/kl-image.cfg"));
  const std::pair<const char*, const char*> kPictures[] = {
      {"cyber30a-x.koa", "Koala Painter"},   {"pic-cos1.koa", "Koala Painter"},
      {"pic-gdc.koa", "Koala Painter"},      {"giada.koa", "Koala Painter"},
      {"paltest.koa", "Koala Painter"},      {"pic-c-agenda.koa", "Koala Painter"},
      {"spindle-pic1.kla", "Koala Painter"}, {"oyupoyup-title.kla", "Koala Painter"},
      {"frontpic.art", "Art Studio"},        {"tomahawk-fromzx.art", "Art Studio"},
      {"from-hermires01.art", "Hires bitmap with colours"},
      {"albert.dd", "Doodle"},               {"midear.dd", "Doodle"}};
  for (auto [name, formatName] : kPictures) {
    const std::string file = ReadFile(CorpusPath(std::string("pictures/") + name));
    ASSERT_GT(file.size(), 2u) << name;
    // The load address is read low byte first and matched with the file size to pick the format.
    const auto load = static_cast<std::uint16_t>(Byte(file, 0) | Byte(file, 1) << 8);
    const TPictureFormat* f = FindPictureFormat(formats, load, static_cast<std::int64_t>(file.size()));
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->Name, formatName) << name;
    ExpectMatchesReference(file, *f);
    // A real picture uses more than one colour.
    const TPicture p = RenderC64Picture(file, f);
    // More than 1000 pixels must differ from the first pixel, so a blank or one-colour result
    // fails.
    EXPECT_GT(std::count_if(p.Pixels.begin(), p.Pixels.end(), [&](std::uint8_t c) { return c != p.Pixels[0]; }), 1000)
        << name;
  }
}
