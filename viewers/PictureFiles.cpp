/*
 * Encodes a palette-indexed picture as PCX or PNG bytes and writes it to a file chosen by its
 * name. EncodePcx fills a 128-byte header that holds the C64 palette, then for each scan line
 * appends each plane's bits, run-length coded. EncodePng hands libpng the same indexes with a
 * colour map of two entries or the whole palette. PcxFileName and IsPngName settle the name and
 * the format, and SavePicture picks the encoder from the name's ending and turns an empty encoding
 * into error 29.
 */
#include "viewers/PictureFiles.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/HostFile.h"

namespace view {

namespace {

constexpr std::size_t kPcxHeader = 128;
constexpr std::uint8_t kRunMark = 0xC0;
constexpr int kMaxRun = 63;
constexpr int kWriteFault = 29;  // DOS "write fault"

void PutWord(std::string& out, std::size_t at, int value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void AppendRuns(std::string& out, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t run = 1;
    while (i + run < bytes.size() && run < kMaxRun && bytes[i + run] == bytes[i]) ++run;
    // A count byte is 0xC0 plus the run length, so runs stop at 63. A lone byte below 0xC0 goes
    // out as it is, but a lone byte of 0xC0 or more needs a count of one: 0xC5 becomes C1 C5.
    if (run > 1 || bytes[i] >= kRunMark) out.push_back(static_cast<char>(kRunMark + run));
    out.push_back(static_cast<char>(bytes[i]));
    i += run;
  }
}

// One plane of one scan line: bit `plane` of each pixel, the leftmost pixel in the top bit.
std::vector<std::uint8_t> PlaneBytes(const TPicture& picture, int y, int plane) {
  // EncodePcx only calls this for a width that is a multiple of 8, so each byte holds eight
  // pixels.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(picture.Width / 8), 0);
  for (int x = 0; x < picture.Width; ++x) {
    if ((picture.At(x, y) >> plane) & 1)
      bytes[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return bytes;
}

}  // namespace

std::string EncodePcx(const TPicture& picture, int planes) {
  // Bad input is rejected before anything is written, so every failure comes back as an empty
  // string.
  if ((planes != 4 && planes != 1) || picture.Width % 8 != 0 || picture.Empty()) return {};
  std::string out(kPcxHeader, '\0');
  out[0] = 10;  // ZSoft
  out[1] = 2;   // version with palette
  out[2] = 1;   // run-length coded
  out[3] = 1;   // bits per pixel and plane
  // Offsets 8 and 10 hold the last column and the last row, hence the minus one. Offsets 12 and 14
  // get the width and the height.
  PutWord(out, 8, picture.Width - 1);
  PutWord(out, 10, picture.Height - 1);
  PutWord(out, 12, picture.Width);
  PutWord(out, 14, picture.Height);
  // Each palette entry takes three bytes, starting at offset 16.
  for (std::size_t i = 0; i < kC64Palette.size(); ++i) {
    out[16 + 3 * i] = static_cast<char>(kC64Palette[i].R);
    out[17 + 3 * i] = static_cast<char>(kC64Palette[i].G);
    out[18 + 3 * i] = static_cast<char>(kC64Palette[i].B);
  }
  out[65] = static_cast<char>(planes);
  // Bytes per line and plane go at offset 66, and 1 goes at offset 68.
  PutWord(out, 66, picture.Width / 8);
  PutWord(out, 68, 1);
  // Planes are interleaved by line: line y's plane 0, then plane 1 and so on, all before line y +
  // 1.
  for (int y = 0; y < picture.Height; ++y) {
    for (int plane = 0; plane < planes; ++plane) AppendRuns(out, PlaneBytes(picture, y, plane));
  }
  return out;
}

std::string EncodePng(const TPicture& picture, int planes) {
  if (picture.Empty()) return {};
  // One plane uses only the first two palette entries. Each index is taken modulo the entry count,
  // so an odd colour index becomes the second entry.
  const std::size_t colours = planes == 1 ? 2 : kC64Palette.size();
  std::vector<png_byte> palette;
  for (std::size_t i = 0; i < colours; ++i)
    palette.insert(palette.end(), {kC64Palette[i].R, kC64Palette[i].G, kC64Palette[i].B});
  std::vector<png_byte> indexes(picture.Pixels.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    indexes[i] = static_cast<png_byte>(picture.Pixels[i] % colours);
  // libpng's simplified interface keeps its error handling to itself.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colours);
  png_alloc_size_t size = 0;
  // The first call passes no buffer and only reports the size needed. The second call writes into
  // a string of that size, and resize trims it to what was written.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indexes.data(), 0, palette.data()))
    return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, indexes.data(), 0, palette.data()))
    return {};
  out.resize(size);
  return out;
}

std::string PcxFileName(std::string name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "dir.x/pic" becomes "dir.x/pic.pcx".
  // "pic." becomes "pic.pcx", and "pic.bmp" stays as it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".pcx";
  if (dot + 1 == name.size()) return name + "pcx";
  return name;
}

bool IsPngName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".png";
}

std::string PictureFileName(std::string name) {
  return IsPngName(name) ? name : PcxFileName(std::move(name));
}

int SavePicture(const std::string& path, const TPicture& picture, int planes) {
  const std::string data =
      IsPngName(path) ? EncodePng(picture, planes) : EncodePcx(picture, planes);
  // An empty result from an encoder is reported as a write fault, and nothing is written.
  if (data.empty()) return kWriteFault;
  return platform::WriteWholeFile(path, data);
}

}  // namespace view
