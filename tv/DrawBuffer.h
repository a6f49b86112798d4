// One line of cells that a view fills before writing it with WriteLine. Texts are UTF-8; a
// "control string" marks the hot key between tildes ("~O~K") and takes two attributes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tv/Cells.h"

namespace tv {

class TDrawBuffer {
 public:
  static constexpr int kMaxWidth = 512;

  // ch 0 keeps the characters, attr 0 keeps the attributes.
  void MoveChar(int indent, char32_t ch, TAttr attr, int count);
  // Returns the number of cells written.
  int MoveStr(int indent, std::string_view text, TAttr attr, int maxWidth = kMaxWidth);
  // attrs: low byte normal, high byte for the text between tildes.
  int MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
  void PutAttribute(int indent, TAttr attr);
  void PutChar(int indent, char32_t ch);

  const TCell* Data() const { return cells_.data(); }
  TCell& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }

 private:
  bool InRange(int i) const { return i >= 0 && i < kMaxWidth; }
  std::array<TCell, kMaxWidth> cells_{};
};

// Width of a control string without its tildes.
int CStrLen(std::string_view text);
// The hot key of a control string, upper case ASCII; 0 when it has none.
char HotKey(std::string_view text);

}  // namespace tv
