#include "model/Names.h"

#include <cctype>

std::string UpperName(const std::string& s) {
  std::string out = s;
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    else if (c == 0x84) c = 0x8E;
    else if (c == 0x94) c = 0x99;
    else if (c == 0x81) c = 0x9A;
    ch = static_cast<char>(c);
  }
  return out;
}

std::string UpperPcName(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      auto n = static_cast<unsigned char>(out[i + 1]);
      // ä ö ü are C3 A4, C3 B6, C3 BC; their capitals 0x20 lower in the second byte.
      if (n == 0xA4 || n == 0xB6 || n == 0xBC) out[i + 1] = static_cast<char>(n - 0x20);
      ++i;
    }
  }
  return out;
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

std::string PadName(const std::string& name, std::size_t width) {
  std::string out = name.substr(0, width);
  out.resize(width, static_cast<char>(0xA0));
  return out;
}

bool HasExtension(const std::string& name, const std::string& extension) {
  if (name.size() < extension.size()) return false;
  const std::size_t start = name.size() - extension.size();
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[start + i])) !=
        std::tolower(static_cast<unsigned char>(extension[i]))) {
      return false;
    }
  }
  return true;
}
