// Filling a line of cells from texts.
#include "tv/DrawBuffer.h"

#include <cctype>

namespace tv {

void TDrawBuffer::MoveChar(int indent, char32_t ch, TAttr attr, int count) {
  for (int i = indent; i < indent + count; ++i) {
    if (!InRange(i)) continue;
    if (ch != 0) cells_[static_cast<std::size_t>(i)].Ch = ch;
    if (attr != 0) cells_[static_cast<std::size_t>(i)].Attr = attr;
  }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, TAttr attr, int maxWidth) {
  int n = 0;
  for (char32_t c : FromUtf8(text)) {
    if (n >= maxWidth) break;
    int i = indent + n++;
    if (!InRange(i)) continue;
    cells_[static_cast<std::size_t>(i)].Ch = c;
    if (attr != 0) cells_[static_cast<std::size_t>(i)].Attr = attr;
  }
  return n;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
  bool hot = false;
  int n = 0;
  for (char32_t c : FromUtf8(text)) {
    if (c == U'~') {
      hot = !hot;
      continue;
    }
    int i = indent + n++;
    if (!InRange(i)) continue;
    cells_[static_cast<std::size_t>(i)].Ch = c;
    cells_[static_cast<std::size_t>(i)].Attr =
        static_cast<TAttr>(hot ? (attrs >> 8) : (attrs & 0xFF));
  }
  return n;
}

void TDrawBuffer::PutAttribute(int indent, TAttr attr) {
  if (InRange(indent)) cells_[static_cast<std::size_t>(indent)].Attr = attr;
}

void TDrawBuffer::PutChar(int indent, char32_t ch) {
  if (InRange(indent)) cells_[static_cast<std::size_t>(indent)].Ch = ch;
}

int CStrLen(std::string_view text) {
  int n = 0;
  for (char32_t c : FromUtf8(text))
    if (c != U'~') ++n;
  return n;
}

char HotKey(std::string_view text) {
  auto p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

}  // namespace tv
