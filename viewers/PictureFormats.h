// The table of C64 picture formats, "kl-image.cfg" in the program folder: one format a line,
// its name in double quotes, then the load address, the file size (load address included)
// and the offsets of the bitmap, the screen memory, the colour memory and the background
// byte, all decimal and counted from the first byte after the load address. A field that is
// not a number is -1 (no colour memory: a hires picture; no background byte: black). Lines
// starting with "#" and empty lines are skipped. The table is read again each time a file is
// looked at, so edits take effect at once; a missing file gives no formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace view {

struct TPictureFormat {
  std::string Name;  // at most 30 characters
  std::int32_t LoadAddress = -1;
  std::int32_t Size = -1;
  std::int32_t Bitmap = -1;
  std::int32_t Screen = -1;
  std::int32_t Colour = -1;
  std::int32_t Background = -1;

  bool Multicolour() const { return Colour >= 0; }
};

constexpr std::size_t kMaxPictureFormats = 55;
constexpr std::size_t kMaxFormatName = 30;

// The formats of a table's text; lines beyond the first 55 formats are ignored.
std::vector<TPictureFormat> ParsePictureFormats(std::string_view text);
// The table in the program folder.
std::vector<TPictureFormat> LoadPictureFormats();

// The format a file belongs to: its load address and whole size both match; null for none.
const TPictureFormat* FindPictureFormat(const std::vector<TPictureFormat>& formats,
                                        std::uint16_t loadAddress, std::int64_t size);

}  // namespace view
