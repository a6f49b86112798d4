#include "viewers/PictureFiles.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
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
    if (run > 1 || bytes[i] >= kRunMark) out.push_back(static_cast<char>(kRunMark + run));
    out.push_back(static_cast<char>(bytes[i]));
    i += run;
  }
}

// One plane of one scan line: bit `plane` of each pixel, the leftmost pixel in the top bit.
std::vector<std::uint8_t> PlaneBytes(const TPicture& picture, int y, int plane) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(picture.Width / 8), 0);
  for (int x = 0; x < picture.Width; ++x) {
    if ((picture.At(x, y) >> plane) & 1)
      bytes[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return bytes;
}

void AppendPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

}  // namespace

std::string EncodePcx(const TPicture& picture, int planes) {
  if ((planes != 4 && planes != 1) || picture.Width % 8 != 0 || picture.Empty()) return {};
  std::string out(kPcxHeader, '\0');
  out[0] = 10;  // ZSoft
  out[1] = 2;   // version with palette
  out[2] = 1;   // run-length coded
  out[3] = 1;   // bits per pixel and plane
  PutWord(out, 8, picture.Width - 1);
  PutWord(out, 10, picture.Height - 1);
  PutWord(out, 12, picture.Width);
  PutWord(out, 14, picture.Height);
  for (std::size_t i = 0; i < kC64Palette.size(); ++i) {
    out[16 + 3 * i] = static_cast<char>(kC64Palette[i].R);
    out[17 + 3 * i] = static_cast<char>(kC64Palette[i].G);
    out[18 + 3 * i] = static_cast<char>(kC64Palette[i].B);
  }
  out[65] = static_cast<char>(planes);
  PutWord(out, 66, picture.Width / 8);
  PutWord(out, 68, 1);
  for (int y = 0; y < picture.Height; ++y) {
    for (int plane = 0; plane < planes; ++plane) AppendRuns(out, PlaneBytes(picture, y, plane));
  }
  return out;
}

std::string EncodePng(const TPicture& picture, int planes) {
  if (picture.Empty()) return {};
  const int depth = planes == 1 ? 1 : 4;
  const int perByte = 8 / depth;
  const std::size_t rowBytes = static_cast<std::size_t>((picture.Width + perByte - 1) / perByte);
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(picture.Height),
                                          std::vector<png_byte>(rowBytes, 0));
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const int index = picture.At(x, y) & ((1 << depth) - 1);
      const int shift = 8 - depth * (x % perByte + 1);
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / perByte)] |=
          static_cast<png_byte>(index << shift);
    }
  }
  std::vector<png_bytep> rowPointers;
  for (auto& row : rows) rowPointers.push_back(row.data());
  std::vector<png_color> palette;
  for (std::size_t i = 0; i < (planes == 1 ? 2u : kC64Palette.size()); ++i)
    palette.push_back({kC64Palette[i].R, kC64Palette[i].G, kC64Palette[i].B});
  std::string out;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  // libpng reports its failures by jumping back here; everything it may skip was made above.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendPngData, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width),
               static_cast<png_uint_32>(picture.Height), depth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  png_write_image(png, rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PcxFileName(std::string name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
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
  if (data.empty()) return kWriteFault;
  return platform::WriteWholeFile(path, data);
}

}  // namespace view
