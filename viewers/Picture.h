// Pictures as the viewer shows and exports them: a grid of C64 colour indexes (0 to 15) with
// the program's C64 palette. C64 bitmap pictures decode to 320 x 200, GeoPaint pages to
// 640 x 720 in black (0) and white (1).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/BlockBuf.h"
#include "viewers/PictureFormats.h"
#include "viewers/ViewKinds.h"

namespace view {

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

// The C64 colours as 6-bit values times four, the form PCX files store.
extern const std::array<TRgb, 16> kC64Palette;

struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // row by row, one colour index a pixel

  TPicture() = default;
  TPicture(int width, int height)
      : Width(width), Height(height),
        Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}
  bool Empty() const { return Pixels.empty(); }
  std::uint8_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint8_t& At(int x, int y) {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
};

constexpr int kC64Width = 320;
constexpr int kC64Height = 200;
// Picture data are taken from the first 42 blocks of a file only.
constexpr std::size_t kMaxPictureBytes = 42 * 254;
// An unknown file this long or longer can be shown as a plain hires bitmap.
constexpr std::int64_t kMinBitmapFile = 8000;

// Decodes a picture file (load address first). With a format its offsets are used; without
// one the file is a hires bitmap at offset 0, white on black. Bytes beyond the file read as 0.
TPicture RenderC64Picture(std::string_view file, const TPictureFormat* format);

// The recogniser for pictures of the table "kl-image.cfg": type 32 named after the format.
bool RecognisePicture(const TBlockBuf* chain, TFileTypeInfo& info);

// The picture of a file as command "show picture" and the export see it: a format of the
// table when the file has one, else the plain bitmap for files of 8,000 bytes and more;
// empty for shorter files.
TPicture PictureOfFile(const TBlockBuf* chain);

}  // namespace view
