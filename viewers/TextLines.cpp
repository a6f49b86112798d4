/*
 * Formats one text line starting at `pos` and leaves `pos` at the start of the next line, past any
 * line end.
 */
#include "viewers/TextLines.h"

#include "viewers/CharMapping.h"

namespace view {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kTab = 9;

}  // namespace

std::string TTextLines::FormatLine(std::int32_t& pos) const {
  std::string line;
  while (pos < FileSize) {
    const std::uint8_t b = ByteAt(pos);
    if (b == kCr) {
      ++pos;
      // CR LF counts as one line end, while LF CR gives an empty line in between.
      if (pos < FileSize && ByteAt(pos) == kLf) ++pos;
      break;
    }
    if (b == kLf) {
      ++pos;
      break;
    }
    std::string piece;
    if (b != kTab) {
      piece.push_back(static_cast<char>(MapChar(CharMode, b)));
    } else if (CharMode == 1) {
      piece = " <tab> ";
    } else {
      AppendName(piece, CharMode, " <tab> ");
    }
    // A piece that would pass 255 characters is left for the next line, because pos is not
    // advanced. A tab label is therefore never split.
    if (line.size() + piece.size() > kMaxLine) break;
    line += piece;
    ++pos;
  }
  return line;
}

}  // namespace view
