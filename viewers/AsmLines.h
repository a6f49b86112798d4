// TAsmLines: the file as 6502 machine code, one instruction a line with its address, bytes,
// mnemonic (key 1000 + opcode of "FileView") and operand, in lower-case hex:
// " c000: a9 00      lda #$00". An instruction cut off by the end of the file is an empty line.
// The lines are PC text under every mapping.
#pragma once

#include "viewers/FileLines.h"

namespace view {

class TAsmLines : public TFileLines {
 public:
  using TFileLines::TFileLines;

  std::string FormatLine(std::int32_t& pos) const override;
  void C64Columns(int& first, int& last) const override;
  int Columns() const override { return 73; }

 protected:
  // Steps by instruction lengths without formatting.
  void BuildIndex(std::vector<std::int32_t>& starts) override;
};

}  // namespace view
