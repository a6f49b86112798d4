/*
 * Decodes C64 bitmap pictures into colour-index grids and decides which files are pictures.
 * RecognisePicture and PictureOfFile read the little-endian load address from the first two bytes
 * and look the file up in the format table by that address and the file's length. RenderC64Picture
 * then reads the bitmap, screen and colour fields at the format's offsets through PictureData,
 * which returns 0 for any read outside the data.
 */
#include "viewers/Picture.h"

#include "model/BlockList.h"

namespace view {

// The 6-bit palette values times four.
const std::array<TRgb, 16> kC64Palette = {{
    {0, 0, 0},       {252, 252, 252}, {252, 0, 0},     {0, 252, 252},
    {252, 0, 252},   {0, 252, 0},     {0, 0, 252},     {252, 252, 0},
    {252, 128, 0},   {160, 0, 0},     {252, 128, 128}, {64, 64, 64},
    {128, 128, 128}, {128, 252, 128}, {128, 128, 252}, {192, 192, 192},
}};

namespace {

constexpr int kCellsAcross = 40;
constexpr int kCellRows = 25;

// The picture data: the bytes after the load address, within the first 42 blocks.
class PictureData {
 public:
  // Drops the load address and caps the data at the first 10,668 bytes: a 12,000-byte file gives
  // 10,666 data bytes, and a file of two bytes or less gives none.
  explicit PictureData(std::string_view file)
      : data_(file.size() > 2 ? file.substr(2, std::min(file.size(), kMaxPictureBytes) - 2)
                              : std::string_view()) {}
  // The byte at an offset; 0 outside the data or for an absent field (-1).
  std::uint8_t At(std::int32_t field, std::int64_t index) const {
    if (field < 0) return 0;
    const std::int64_t pos = field + index;
    if (pos < 0 || pos >= static_cast<std::int64_t>(data_.size())) return 0;
    return static_cast<std::uint8_t>(data_[static_cast<std::size_t>(pos)]);
  }

 private:
  std::string_view data_;
};

}  // namespace

TPicture RenderC64Picture(std::string_view file, const TPictureFormat* format) {
  const PictureData data(file);
  TPictureFormat plain;
  plain.Bitmap = 0;
  const TPictureFormat& f = format != nullptr ? *format : plain;
  // Only the low nibble is a colour; with no background field it is 0.
  const std::uint8_t background = f.Background >= 0 ? (data.At(f.Background, 0) & 15) : 0;
  TPicture picture(kC64Width, kC64Height);
  for (int cy = 0; cy < kCellRows; ++cy) {
    for (int cx = 0; cx < kCellsAcross; ++cx) {
      const int cell = cy * kCellsAcross + cx;
      const std::uint8_t screen = data.At(f.Screen, cell);
      // Without screen memory a set bit is white and a clear one black.
      const std::uint8_t ink = f.Screen >= 0 ? static_cast<std::uint8_t>(screen >> 4) : 1;
      const std::uint8_t paper = f.Screen >= 0 ? (screen & 15) : 0;
      const std::uint8_t colour = data.At(f.Colour, cell) & 15;
      for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = data.At(f.Bitmap, cell * 8 + row);
        const int y = cy * 8 + row;
        for (int px = 0; px < 8; ++px) {
          std::uint8_t index;
          if (f.Multicolour()) {
            // Multicolour pixels come in pairs: px & 6 is 0, 2, 4 or 6, so pixels 0 and 1 share
            // bits 7 and 6. Value 2 picks the screen's low nibble and 3 the colour field.
            switch ((bits >> (6 - (px & 6))) & 3) {
              case 0: index = background; break;
              case 1: index = ink; break;
              case 2: index = paper; break;
              default: index = colour; break;
            }
          } else {
            index = (bits >> (7 - px)) & 1 ? ink : paper;
          }
          picture.At(cx * 8 + px, y) = index;
        }
      }
    }
  }
  return picture;
}

bool RecognisePicture(const TBlockBuf* chain, TFileTypeInfo& info) {
  if (chain == nullptr || chain->Count < 2) return false;
  const std::vector<TPictureFormat> formats = LoadPictureFormats();
  const auto load = static_cast<std::uint16_t>(chain->Data[0] | chain->Data[1] << 8);
  const TPictureFormat* format =
      FindPictureFormat(formats, load, static_cast<std::int64_t>(BytesFromDataList(chain).size()));
  if (format == nullptr) return false;
  info.Code = dtype::Picture;
  info.Name = format->Name;
  info.Mapping = cmode::Cbm1;
  return true;
}

TPicture PictureOfFile(const TBlockBuf* chain) {
  const std::string file = BytesFromDataList(chain);
  if (file.size() >= 2) {
    const std::vector<TPictureFormat> formats = LoadPictureFormats();
    const auto load = static_cast<std::uint16_t>(static_cast<std::uint8_t>(file[0]) |
                                                 static_cast<std::uint8_t>(file[1]) << 8);
    if (const TPictureFormat* format =
            FindPictureFormat(formats, load, static_cast<std::int64_t>(file.size()))) {
      return RenderC64Picture(file, format);
    }
  }
  // Files with no matching format and shorter than 8000 bytes give an empty picture.
  if (static_cast<std::int64_t>(file.size()) < kMinBitmapFile) return {};
  return RenderC64Picture(file, nullptr);
}

}  // namespace view
