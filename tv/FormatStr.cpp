// The formatting routine.
#include "tv/FormatStr.h"

#include <cstdio>

#include "tv/Cells.h"

namespace tv {

namespace {
std::string Pad(std::string s, int width, bool left, char fill) {
  int len = TextWidth(s);
  if (len >= width) return s;
  std::string pad(static_cast<std::size_t>(width - len), fill);
  if (left) return s + std::string(static_cast<std::size_t>(width - len), ' ');
  if (fill == '0' && !s.empty() && s[0] == '-') return "-" + pad + s.substr(1);
  return pad + s;
}

std::string AsText(const FormatArg* a) {
  if (a == nullptr) return {};
  if (auto* s = std::get_if<std::string>(&a->Value)) return *s;
  return std::to_string(std::get<long long>(a->Value));
}

long long AsNumber(const FormatArg* a) {
  if (a == nullptr) return 0;
  if (auto* n = std::get_if<long long>(&a->Value)) return *n;
  return 0;
}
}  // namespace

std::string FormatStr(const std::string& format, const FormatArgs& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    std::size_t j = i + 1;
    if (format[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    bool left = false;
    char fill = ' ';
    if (format[j] == '-') {
      left = true;
      ++j;
    }
    if (j < format.size() && format[j] == '0') {
      fill = '0';
      ++j;
    }
    int width = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9')
      width = width * 10 + (format[j++] - '0');
    if (j >= format.size()) {
      out += format.substr(i);
      break;
    }
    const FormatArg* a = next < args.size() ? &args[next] : nullptr;
    std::string piece;
    switch (format[j]) {
      case 's': piece = AsText(a); break;
      case 'd': piece = a && std::holds_alternative<std::string>(a->Value) ? AsText(a)
                                                                          : std::to_string(AsNumber(a));
        break;
      case 'x': {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(AsNumber(a)));
        piece = buf;
        break;
      }
      case 'c': piece = std::string(1, static_cast<char>(AsNumber(a))); break;
      default:
        out += format.substr(i, j - i + 1);
        i = j;
        continue;
    }
    ++next;
    out += Pad(piece, width, left, fill);
    i = j;
  }
  return out;
}

}  // namespace tv
