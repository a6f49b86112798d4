// THexLines: the hex dump, 16 bytes a line with the address and the bytes as characters:
// " C000:  A9 00 8D 20 D0 8D 21 D0  A2 00 BD 00 04 9D 00 05   ..." (the character column is
// the line's C64 part).
#pragma once

#include "viewers/FileLines.h"

namespace view {

class THexLines : public TFileLines {
 public:
  using TFileLines::TFileLines;
  static constexpr int kWidth = 75;
  static constexpr int kCharColumn = kWidth - 16;

  std::string FormatLine(std::int32_t& pos) const override;
  void C64Columns(int& first, int& last) const override;
  int Columns() const override { return kWidth; }

 protected:
  void BuildIndex(std::vector<std::int32_t>& starts) override;
};

}  // namespace view
