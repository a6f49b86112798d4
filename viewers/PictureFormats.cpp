/*
 * Reads the picture-format table. ParsePictureFormats splits the text into lines and skips blank
 * lines and lines starting with '#'. ParseLine takes each remaining line's quoted name, then six
 * blank-separated fields through NextField and Number. LoadPictureFormats reads the table file
 * from the program folder, and FindPictureFormat returns the first format whose load address and
 * size both match.
 */
#include "viewers/PictureFormats.h"

#include <charconv>

#include "platform/HostFile.h"
#include "platform/ProgramDir.h"

namespace view {

namespace {

constexpr const char* kTableName = "kl-image.cfg";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Skips leading blanks, takes the run up to the next blank and consumes it from `rest`. When
// nothing is left the field is empty, so missing trailing fields become -1.
std::string_view NextField(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  std::size_t end = i;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view field = rest.substr(i, end - i);
  rest.remove_prefix(end);
  return field;
}

// A decimal number; anything else (a word, a sign, a number too large) is -1.
std::int32_t Number(std::string_view field) {
  std::int32_t value = -1;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // A partly numeric field such as "12k" is rejected, and so is a negative one.
  if (error != std::errc() || end != field.data() + field.size() || value < 0) return -1;
  return value;
}

bool ParseLine(std::string_view line, TPictureFormat& format) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() != '"') return false;
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return false;
  // Names longer than kMaxFormatName are cut. A line without both quotes is dropped.
  format.Name = std::string(line.substr(1, std::min(close - 1, kMaxFormatName)));
  std::string_view rest = line.substr(close + 1);
  std::int32_t* fields[] = {&format.LoadAddress, &format.Size,   &format.Bitmap,
                            &format.Screen,      &format.Colour, &format.Background};
  for (std::int32_t* field : fields) *field = Number(NextField(rest));
  return true;
}

}  // namespace

std::vector<TPictureFormat> ParsePictureFormats(std::string_view text) {
  std::vector<TPictureFormat> formats;
  // The limit counts the formats kept, not the lines read.
  while (!text.empty() && formats.size() < kMaxPictureFormats) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') continue;
    TPictureFormat format;
    if (ParseLine(line, format)) formats.push_back(std::move(format));
  }
  return formats;
}

std::vector<TPictureFormat> LoadPictureFormats() {
  std::string text;
  const std::string path = platform::JoinPath(platform::ProgramDirectory(), kTableName);
  if (platform::ReadWholeFile(path, text) != 0) return {};
  return ParsePictureFormats(text);
}

const TPictureFormat* FindPictureFormat(const std::vector<TPictureFormat>& formats,
                                        std::uint16_t loadAddress, std::int64_t size) {
  for (const TPictureFormat& f : formats) {
    // A field of -1 never equals a 16-bit load address, so such lines never match. The first
    // matching line wins.
    if (f.LoadAddress == loadAddress && f.Size == size) return &f;
  }
  return nullptr;
}

}  // namespace view
