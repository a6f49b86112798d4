#include "viewers/BasicLines.h"

#include <array>
#include <cstdio>

#include "model/BlockList.h"
#include "viewers/CharMapping.h"

namespace view {

namespace {

constexpr std::uint8_t kQuote = 34;
constexpr std::uint8_t kSimonsPrefix = 0x64;
constexpr std::uint16_t kBasicStart = 0x0801;

// Names of the control codes 0-31 and 128-159 (empty: the code shows nothing).
constexpr std::array<const char*, 32> kLowNames = {
    "", "", "", "<stop>", "", "<white>", "", "", "", "", "", "", "", "<cr>", "", "",
    "", "<down>", "<rvs on>", "<home>", "<del>", "", "", "", "", "", "", "", "<red>",
    "<right>", "<green>", "<blue>"};
constexpr std::array<const char*, 32> kHighNames = {
    "", "<orange>", "", "", "", "<f1>", "<f3>", "<f5>", "<f7>", "<f2>", "<f4>", "<f6>",
    "<f8>", "<shift+cr>", "", "", "<black>", "<up>", "<rvs off>", "<clr>", "<ins>",
    "<brown>", "<light red>", "<dark grey>", "<grey>", "<light green>", "<light blue>",
    "<light grey>", "<purple>", "<left>", "<yellow>", "<cyan>"};

std::string Placeholder(const char* format, unsigned a, unsigned b = 0) {
  char text[24];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string ControlCodeName(std::uint8_t code) {
  if (code < 32) return kLowNames[code];
  if (code >= 128 && code < 160) return kHighNames[code - 128u];
  return {};
}

TBasicLines::TBasicLines(const TBlockBuf* chain, const tv::TStringList* strings, int mode)
    : TFileLines(chain, strings, mode, true) {}

void TBasicLines::BuildIndex(std::vector<std::int32_t>& starts) {
  std::int32_t pos = StartPos;
  while (pos + 1 < FileSize) {
    const std::uint16_t link = Word(pos);
    if (link == 0 || link <= LoadAddress) break;
    starts.push_back(pos);
    const std::int32_t next = StartPos + (link - LoadAddress);
    if (next <= pos) break;  // a link back (or onto itself) would list forever
    pos = next;
  }
}

std::string TBasicLines::FormatLine(std::int32_t& pos) const {
  const std::uint16_t link = Word(pos);
  pos += 2;
  if (link == 0 || link < LoadAddress) return {};
  std::string line = std::to_string(Word(pos)) + " ";
  pos += 2;
  bool inString = false;
  while (pos < FileSize) {
    const std::uint8_t b = ByteAt(pos++);
    if (b == 0) break;
    if (inString) {
      if (b < 32 || (b >= 128 && b < 160)) {
        AppendName(line, CharMode, ControlCodeName(b));
      } else {
        line.push_back(static_cast<char>(MapChar(CharMode, b)));
        if (b == kQuote) inString = false;
      }
    } else if (b == 0xFF) {
      line.push_back(static_cast<char>(MapChar(CharMode, b)));  // pi
    } else if (b >= 0xCC && b < 0xFF) {
      AppendName(line, CharMode, Placeholder("[$%02X]", b));
    } else if (b >= 128) {
      AppendName(line, CharMode, Text(static_cast<std::uint16_t>(b - 126)));
    } else if (b == kSimonsPrefix) {
      const std::uint8_t n = ByteAt(pos);
      if (n == 0) continue;  // the line ends here; its 0 is read next
      ++pos;
      AppendName(line, CharMode,
                 n < 128 ? Text(static_cast<std::uint16_t>(n + 77))
                         : Placeholder("[$64 $%02X]", n));
    } else if (b >= 32) {
      line.push_back(static_cast<char>(MapChar(CharMode, b)));
      if (b == kQuote) inString = true;
    }
  }
  return line;
}

bool RecogniseBasic(const TBlockBuf* chain, TFileTypeInfo& info) {
  const std::string bytes = BytesFromDataList(chain);
  auto at = [&](std::size_t i) -> std::uint8_t {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  };
  auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(at(i) | (at(i + 1) << 8)); };
  if (bytes.size() < 2 || word(0) != kBasicStart) return false;
  // File offset of a C64 address.
  auto offset = [](std::uint32_t address) { return address - kBasicStart + 2; };
  const std::uint32_t end = kBasicStart + static_cast<std::uint32_t>(bytes.size()) - 2;
  std::uint32_t address = kBasicStart;
  int lines = 0;
  int highest = -1;
  bool lowerCase = false;
  bool simons = false;
  while (address < end) {
    const std::uint16_t link = word(offset(address));
    if (link == 0) break;
    const int number = word(offset(address) + 2);
    if (link <= address || link > end || number < highest) return false;
    highest = number;
    bool inString = false;
    for (std::uint32_t a = address + 4; a < link; ++a) {
      const std::uint8_t b = at(offset(a));
      if (b == kQuote) {
        inString = !inString;
      } else if (b == 0) {
        inString = false;
      } else if (inString) {
        if (b >= 192 && b <= 217) lowerCase = true;
      } else if (b == kSimonsPrefix) {
        simons = true;
        ++a;
      }
    }
    ++lines;
    address = link;
  }
  if (lines == 0) return false;
  info.Code = simons ? dtype::SimonsBasic : dtype::BasicV2;
  info.Name = simons ? "simons basic" : "CBM basic V2";
  info.Mapping = lowerCase ? 3 : 2;
  return true;
}

}  // namespace view
