// Help file encoding and the link markup.
#include "tv/HelpFile.h"

#include <fstream>
#include <sstream>

#include "tv/Cells.h"

namespace tv {

namespace {
constexpr char kMagic[] = "KLHLP1\n";

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutStr(std::string& out, const std::string& s) {
  Put16(out, static_cast<unsigned>(s.size()));
  out += s;
}
bool Get16(const std::string& s, std::size_t& p, unsigned& v) {
  if (p + 2 > s.size()) return false;
  v = static_cast<unsigned char>(s[p]) | (static_cast<unsigned>(static_cast<unsigned char>(s[p + 1])) << 8);
  p += 2;
  return true;
}
bool GetStr(const std::string& s, std::size_t& p, std::string& v) {
  unsigned n;
  if (!Get16(s, p, n) || p + n > s.size()) return false;
  v = s.substr(p, n);
  p += n;
  return true;
}
}  // namespace

TShownLine ParseHelpLine(const std::string& line) {
  TShownLine out;
  std::u32string s = FromUtf8(line), shown;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'{') {
      std::size_t colon = s.find(U':', i), close = s.find(U'}', i);
      if (colon != std::u32string::npos && close != std::u32string::npos && colon < close) {
        std::string num = ToUtf8(s.substr(colon + 1, close - colon - 1));
        char* end = nullptr;
        long target = std::strtol(num.c_str(), &end, 10);
        if (!num.empty() && end != nullptr && *end == '\0' && target >= 0 && target <= 0xFFFF) {
          THelpLink link;
          link.Column = static_cast<int>(shown.size());
          link.Length = static_cast<int>(colon - i - 1);
          link.Target = static_cast<std::uint16_t>(target);
          shown += s.substr(i + 1, colon - i - 1);
          out.Links.push_back(link);
          i = close;
          continue;
        }
      }
    }
    shown += s[i];
  }
  out.Text = ToUtf8(shown);
  return out;
}

std::string EncodeHelp(const THelpData& data) {
  std::string out = kMagic;
  Put16(out, static_cast<unsigned>(data.Topics.size()));
  for (const THelpTopic& t : data.Topics) {
    Put16(out, t.Context);
    PutStr(out, t.Title);
    Put16(out, static_cast<unsigned>(t.Lines.size()));
    for (const std::string& l : t.Lines) PutStr(out, l);
  }
  return out;
}

std::optional<THelpData> DecodeHelp(const std::string& bytes) {
  if (bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) return std::nullopt;
  std::size_t p = sizeof kMagic - 1;
  THelpData data;
  unsigned n;
  if (!Get16(bytes, p, n)) return std::nullopt;
  for (unsigned i = 0; i < n; ++i) {
    THelpTopic t;
    unsigned ctx, lines;
    if (!Get16(bytes, p, ctx) || !GetStr(bytes, p, t.Title) || !Get16(bytes, p, lines))
      return std::nullopt;
    t.Context = static_cast<std::uint16_t>(ctx);
    for (unsigned k = 0; k < lines; ++k) {
      std::string l;
      if (!GetStr(bytes, p, l)) return std::nullopt;
      t.Lines.push_back(std::move(l));
    }
    data.Topics.push_back(std::move(t));
  }
  if (p != bytes.size()) return std::nullopt;
  return data;
}

std::unique_ptr<THelpFile> THelpFile::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream ss;
  ss << in.rdbuf();
  auto data = DecodeHelp(ss.str());
  if (!data) return nullptr;
  return std::make_unique<THelpFile>(std::move(*data));
}

const THelpTopic* THelpFile::GetTopic(std::uint16_t context) const {
  for (const THelpTopic& t : data_.Topics)
    if (t.Context == context) return &t;
  return data_.Topics.empty() ? nullptr : &data_.Topics.front();
}

}  // namespace tv
