// PCX and PNG files of pictures: the header, the run-length coding, and the pixels read back
// by our own decoder, by libpng and by ImageMagick (when installed).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"
#include "platform/HostFile.h"
#include "viewers/Picture.h"
#include "viewers/PictureFiles.h"

using namespace view;

namespace {

// The colour of each pixel steps every 3 columns and 5 rows and is folded into 0 to colours - 1 by
// the final modulo.
TPicture Pattern(int width, int height, int colours) {
  TPicture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.At(x, y) = static_cast<std::uint8_t>(((x / 3) * 7 + (y / 5) * 3 + (x * y) % 5) % colours);
  // Long runs and bytes of 0xC0 and more must come back too.
  for (int x = 0; x < width; ++x) p.At(x, 0) = static_cast<std::uint8_t>(colours - 1);
  return p;
}

// A tolerant PCX reader: runs may not cross lines in our files, but a reader need not care.
bool DecodePcx(const std::string& pcx, TPicture& out) {
  // A file under the 128 header bytes, or one whose first byte is not 10, is rejected.
  if (pcx.size() < 128 || pcx[0] != 10) return false;
  auto word = [&](std::size_t at) {
    return static_cast<std::uint8_t>(pcx[at]) | static_cast<std::uint8_t>(pcx[at + 1]) << 8;
  };
  // The words at 8 and 10 hold the width and height minus one.
  const int width = word(8) + 1, height = word(10) + 1;
  const int planes = static_cast<std::uint8_t>(pcx[65]);
  const int perLine = word(66);
  std::string data;
  // From byte 128 on, a byte of 0xC0 or more gives a count in its low six bits for the byte that
  // follows. A count byte at the very end fails.
  for (std::size_t i = 128; i < pcx.size();) {
    const auto b = static_cast<std::uint8_t>(pcx[i++]);
    if (b >= 0xC0) {
      if (i >= pcx.size()) return false;
      data.append(b & 0x3F, pcx[i++]);
    } else {
      data.push_back(static_cast<char>(b));
    }
  }
  // The unpacked data must be exactly height * planes * perLine bytes; a short or long stream
  // fails.
  if (data.size() != static_cast<std::size_t>(height * planes * perLine)) return false;
  out = TPicture(width, height);
  // Each row holds its planes one after another, and plane p sets bit p of the colour. For 320
  // pixels and 4 planes, perLine is 40, so pixel (9, 1) in plane 2 is byte (4 + 2) * 40 + 1 = 241,
  // bit 6.
  for (int y = 0; y < height; ++y)
    for (int p = 0; p < planes; ++p)
      for (int x = 0; x < width; ++x) {
        const auto byte = static_cast<std::uint8_t>(data[static_cast<std::size_t>((y * planes + p) * perLine + x / 8)]);
        if ((byte >> (7 - x % 8)) & 1) out.At(x, y) = static_cast<std::uint8_t>(out.At(x, y) | 1 << p);
      }
  return true;
}

// RGB of every pixel, as an image reader hands them out.
std::string Rgb(const TPicture& p) {
  std::string rgb;
  for (std::uint8_t c : p.Pixels) {
    rgb.push_back(static_cast<char>(kC64Palette[c].R));
    rgb.push_back(static_cast<char>(kC64Palette[c].G));
    rgb.push_back(static_cast<char>(kC64Palette[c].B));
  }
  return rgb;
}

bool HaveImageMagick() {
  // The check passes only if convert runs and its version text names ImageMagick.
  return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0;
}

// Converts the file to raw 8-bit RGB in tmp.rgb. A failed command gives an empty string.
std::string ConvertToRgb(const std::string& path, const std::string& tmp) {
  const std::string out = tmp + ".rgb";
  const std::string cmd = "convert '" + path + "' -depth 8 rgb:'" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  std::string rgb;
  platform::ReadWholeFile(out, rgb);
  return rgb;
}

}  // namespace

TEST(PictureFiles, PcxHeaderOfAC64Picture) {
  const std::string pcx = EncodePcx(Pattern(320, 200, 16), 4);
  ASSERT_GE(pcx.size(), 128u);
  EXPECT_EQ(pcx.substr(0, 4), std::string("\x0A\x02\x01\x01", 4));
  // The first two words are 319 and 199, the width and height minus one that DecodePcx adds back;
  // they are followed by the words 320 and 200.
  EXPECT_EQ(std::string(pcx.data() + 8, 8), std::string("\x3F\x01\xC7\x00\x40\x01\xC8\x00", 8));
  EXPECT_EQ(pcx[65], 4);
  // Bytes 66 and 67 hold 40, the bytes per plane line for 320 pixels.
  EXPECT_EQ(pcx[66], 40);
  EXPECT_EQ(pcx[67], 0);
  EXPECT_EQ(pcx[68], 1);
  // Palette entry 8 (orange): 63, 32, 0 times four.
  EXPECT_EQ(pcx.substr(16 + 24, 3), std::string("\xFC\x80\x00", 3));
  // Zeros fill the header up to byte 128.
  EXPECT_EQ(pcx.substr(74, 54), std::string(54, '\0'));
}

TEST(PictureFiles, PcxPixelsComeBackForFourPlanesAndOne) {
  for (auto [planes, colours, width, height] : {std::tuple{4, 16, 320, 200}, std::tuple{1, 2, 640, 720}}) {
    const TPicture p = Pattern(width, height, colours);
    TPicture back;
    ASSERT_TRUE(DecodePcx(EncodePcx(p, planes), back)) << planes;
    EXPECT_EQ(back.Pixels, p.Pixels) << planes;
  }
  // Two planes and a width of 321 both give an empty result instead of a file.
  EXPECT_TRUE(EncodePcx(Pattern(320, 200, 16), 2).empty());
  EXPECT_TRUE(EncodePcx(Pattern(321, 10, 16), 4).empty());
}

TEST(PictureFiles, RunsAreAtMostSixtyThreeAndHighBytesAreEscaped) {
  TPicture white(640, 1);
  for (auto& c : white.Pixels) c = 1;
  const std::string pcx = EncodePcx(white, 1);
  // 80 bytes of 0xFF: a run of 63 and one of 17.
  EXPECT_EQ(pcx.substr(128), std::string("\xFF\xFF\xD1\xFF", 4));
  TPicture single(16, 1);
  for (int x = 0; x < 8; ++x) single.At(x, 0) = 1;  // 0xFF then 0x00
  // A single byte of 0xFF must be written as a run of one (C1 FF), since on its own it would read
  // as a count. Zero is written as it stands.
  EXPECT_EQ(EncodePcx(single, 1).substr(128), std::string("\xC1\xFF\x00", 3));
}

TEST(PictureFiles, NamesForPcxFiles) {
  // A missing extension or a trailing dot gets .pcx. Another extension is kept, and a dot in a
  // folder name does not count.
  EXPECT_EQ(PcxFileName("/tmp/pic"), "/tmp/pic.pcx");
  EXPECT_EQ(PcxFileName("/tmp/pic."), "/tmp/pic.pcx");
  EXPECT_EQ(PcxFileName("/tmp/pic.img"), "/tmp/pic.img");
  EXPECT_EQ(PcxFileName("/tmp/a.b/pic"), "/tmp/a.b/pic.pcx");
  EXPECT_EQ(PictureFileName("/tmp/pic.PNG"), "/tmp/pic.PNG");
  // PictureFileName keeps .PNG and adds .pcx otherwise.
  EXPECT_EQ(PictureFileName("/tmp/pic"), "/tmp/pic.pcx");
}

TEST(PictureFiles, PngHoldsTheSamePixels) {
  for (auto [planes, colours, width, height] : {std::tuple{4, 16, 320, 200}, std::tuple{1, 2, 640, 720}}) {
    const TPicture p = Pattern(width, height, colours);
    const std::string png = EncodePng(p, planes);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The file is read with libpng's simplified API into 8-bit RGB and compared with the palette
    // colours of the source.
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGB;
    std::string rgb(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(static_cast<int>(image.width), width);
    EXPECT_TRUE(rgb == Rgb(p)) << planes;
  }
}

TEST(PictureFiles, ImageMagickReadsOurPcxAndPng) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  TempDir dir;
  for (auto [planes, colours, width, height] : {std::tuple{4, 16, 320, 200}, std::tuple{1, 2, 640, 720}}) {
    const TPicture p = Pattern(width, height, colours);
    for (const char* name : {"p.pcx", "p.png"}) {
      // The same picture is saved under both names and read back through convert.
      ASSERT_EQ(SavePicture(dir.Path(name), p, planes), 0);
      const std::string rgb = ConvertToRgb(dir.Path(name), dir.Path("out"));
      if (planes == 1 && std::string(name) == "p.pcx") {
        // A one-plane PCX is black and white by definition, whatever its palette says; which
        // value is black differs between ImageMagick 6 and 7, so the pixels must agree up to
        // that choice.
        ASSERT_EQ(rgb.size(), p.Pixels.size() * 3);
        int same = 0;
        for (std::size_t i = 0; i < p.Pixels.size(); ++i)
          same += (static_cast<std::uint8_t>(rgb[3 * i]) > 128) == (p.Pixels[i] == 1);
        EXPECT_TRUE(same == static_cast<int>(p.Pixels.size()) || same == 0) << same;
      } else {
        EXPECT_TRUE(rgb == Rgb(p)) << name << " " << planes;
      }
    }
  }
}
