/*
 * Turns a CVT file into fixed lines of PC text for the line viewer. TPrebuiltLines holds a ready
 * list and treats a position as a line index, so FormatLine, Columns and BuildIndex only walk that
 * list. TGeosLines fills it from GeosInfoPage, which reads the directory entry and info block
 * through TCvtFile. TGeoWriteLines keeps the segments from GeoWriteSegments, derives display lines
 * from them and rebuilds the text from the same segments for AsText.
 */
#include "viewers/GeosLines.h"

#include <algorithm>
#include <cstdio>

#include "tv/Cells.h"

namespace view {

namespace {

constexpr int kPageWidth = 70;
constexpr std::size_t kLabelColumn = 28;
constexpr std::size_t kLabelWidth = 14;
constexpr std::int64_t kIcon = 3;
constexpr std::int64_t kDescription = 158;
constexpr std::int64_t kAuthorFirst = 95;  // after the class name and GEOS 128's flags byte
constexpr int kTabWidth = 8;

constexpr const char* kGeosTypes[] = {
    "Basic Prg",    "Assembly Prg", "Data File",    "System File",  "Desk Accessory",
    "Application",  "Appl Data",    "Font File",    "Print Driver", "Input Driver",
    "Disk Driver",  "System Boot",  "Temporary",    "Auto Execute"};

std::string Label(const tv::TStringList* labels, std::uint16_t key) {
  return labels != nullptr ? labels->Get(key) : std::string();
}

// Info block text: bytes from 32 to 160, up to the first other byte or `end`.
std::string InfoText(const TCvtFile& file, std::int64_t from, std::int64_t end) {
  std::string text;
  for (std::int64_t i = from; i < end; ++i) {
    const std::uint8_t c = file.Info(i);
    if (c < 32 || c > 160) break;
    text.push_back(static_cast<char>(c == '{' ? 132 : c == '|' ? 148 : c == '}' ? 129 : c));
  }
  return text;
}

std::string Author(const TCvtFile& file) {
  std::int64_t at = 75;
  while (at < kDescription && file.Info(at) != 0) ++at;
  while (at < kDescription && file.Info(at) == 0) ++at;
  // Skips the class name from offset 75 and the zero bytes after it, but never starts before 95;
  // the author ends at the first byte outside 32 to 160 or at the description.
  return InfoText(file, std::max(at, kAuthorFirst), kDescription);
}

std::string DateText(const TCvtFile& file) {
  char text[40];
  std::snprintf(text, sizeof text, "%d.%d.%02d   %02d:%02d", file.Entry(25), file.Entry(24),
                file.Entry(23), file.Entry(26), file.Entry(27));
  return text;
}

std::string Name(const TCvtFile& file) {
  std::string name;
  // Takes the entry's 16 name bytes, drops trailing 0xA0 bytes and shows control bytes as spaces.
  for (int i = 3; i < 19; ++i) name.push_back(static_cast<char>(file.Entry(i)));
  while (!name.empty() && static_cast<std::uint8_t>(name.back()) == 0xA0) name.pop_back();
  for (char& c : name)
    if (static_cast<std::uint8_t>(c) < 32) c = ' ';
  return name;
}

bool IconPixel(const TCvtFile& file, int x, int y) {
  if (y >= 21) return false;
  // Each icon row is 3 bytes, 24 pixels, from info offset 3; the top bit is the leftmost pixel.
  return (file.Info(kIcon + y * 3 + x / 8) >> (7 - x % 8)) & 1;
}

}  // namespace

TPrebuiltLines::TPrebuiltLines(const TBlockBuf* chain, std::vector<std::string> lines)
    : TFileLines(chain, nullptr, cmode::Ibm, false), lines_(std::move(lines)) {}

std::string TPrebuiltLines::FormatLine(std::int32_t& pos) const {
  const std::size_t i = static_cast<std::size_t>(std::max(pos, 0));
  ++pos;
  return i < lines_.size() ? lines_[i] : std::string();
}

int TPrebuiltLines::Columns() const {
  std::size_t widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  return static_cast<int>(widest);
}

void TPrebuiltLines::BuildIndex(std::vector<std::int32_t>& starts) {
  for (std::size_t i = 0; i < lines_.size(); ++i) starts.push_back(static_cast<std::int32_t>(i));
}

std::vector<std::string> GeosInfoPage(const TCvtFile& file, const tv::TStringList* labels) {
  const std::uint8_t type = file.GeosType();
  const std::string description = InfoText(file, kDescription, 254);
  auto piece = [&](std::size_t from, std::size_t length) {
    return from < description.size() ? description.substr(from, length) : std::string();
  };
  const std::string values[] = {
      Name(file),
      file.ClassName(),
      file.Vlir() ? "VLIR" : "SEQ",
      type >= 1 && type <= 14 ? kGeosTypes[type - 1] : Label(labels, 8),
      file.TypeCode() == gtype::Font ? std::string() : Author(file),
      DateText(file),
      piece(0, 20)};
  std::vector<std::string> page(TGeosLines::kPageLines, std::string(kLabelColumn, ' '));
  for (std::size_t line = 0; line < std::size(values); ++line) {
    std::string label = Label(labels, static_cast<std::uint16_t>(line + 1));
    label.resize(kLabelWidth, ' ');
    page[line] += label + values[line];
  }
  page[7] += piece(20, 34);
  page[8] += piece(54, 34);
  for (std::size_t line = 0; line < page.size(); ++line) {
    std::string& text = page[line];
    text.resize(kPageWidth, ' ');
    for (int x = 0; x < 24; ++x) {
      const bool upper = IconPixel(file, x, static_cast<int>(2 * line));
      const bool lower = IconPixel(file, x, static_cast<int>(2 * line + 1));
      text[static_cast<std::size_t>(1 + x)] =
          static_cast<char>(upper && lower ? 219 : upper ? 223 : lower ? 220 : ' ');
    }
  }
  return page;
}

TGeosLines::TGeosLines(const TBlockBuf* chain, const tv::TStringList* labels)
    : TPrebuiltLines(chain, {}) {
  for (std::string& line : GeosInfoPage(TCvtFile(chain), labels))
    lines_.push_back(std::string(kIndent, ' ') + line);
}

namespace {

// The display lines of a document: a line for each line break or page end, tabs taken to
// the next multiple of eight columns.
std::vector<std::string> DisplayLines(const std::vector<TGeoWriteSegment>& segments) {
  std::vector<std::string> lines(1);
  for (const TGeoWriteSegment& s : segments) {
    lines.back() += s.Text;
    switch (s.Ending) {
      case TGeoWriteSegment::Tab:
        // A tab always advances to the next multiple of eight: 13 columns become 16, and 16 become
        // 24.
        lines.back().resize((lines.back().size() / kTabWidth + 1) * kTabWidth, ' ');
        break;
      case TGeoWriteSegment::Line:
      case TGeoWriteSegment::Page: lines.emplace_back(); break;
      case TGeoWriteSegment::Cut: break;
    }
  }
  // A trailing break leaves an empty last line, which is dropped, so an empty document gives no
  // lines.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

TGeoWriteLines::TGeoWriteLines(const TBlockBuf* chain)
    : TPrebuiltLines(chain, {}), segments_(GeoWriteSegments(TCvtFile(chain))) {
  // segments_ is filled before this body runs and is kept so AsText can rebuild the text with its
  // real breaks.
  lines_ = DisplayLines(segments_);
}

std::string TGeoWriteLines::AsText() {
  std::string out;
  for (const TGeoWriteSegment& s : segments_) {
    // Segment text is code page 437 and is written out as UTF-8.
    for (char c : s.Text) tv::AppendUtf8(out, tv::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    switch (s.Ending) {
      case TGeoWriteSegment::Tab: out += '\t'; break;
      case TGeoWriteSegment::Page: out += "\f\n"; break;
      case TGeoWriteSegment::Line: out += '\n'; break;
      case TGeoWriteSegment::Cut: break;
    }
  }
  return out;
}

}  // namespace view
