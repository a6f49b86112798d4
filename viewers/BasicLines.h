// TBasicLines: a tokenised BASIC program listed the way the C64's LIST shows it, BASIC V2
// and Simons' BASIC (keywords 0x64 n), with the control codes inside strings by name
// ("<clr>", "<red>"). The view always skips the load address; lines are found by following
// the links from the first line, and a link of 0, one that does not point forward, or one past
// the end of the file ends the listing.
//
// Keyword texts come from "FileView": token t (0x80 to 0xCB) key t - 126, Simons' keyword n
// (1 to 127) key n + 77. Token 0xFF is pi, as LIST prints it; tokens 0xCC to 0xFE have no
// keyword in BASIC V2 and show as "[$CC]".
#pragma once

#include "viewers/FileLines.h"
#include "viewers/ViewKinds.h"

namespace view {

class TBasicLines : public TFileLines {
 public:
  TBasicLines(const TBlockBuf* chain, const tv::TStringList* strings, int mode);

  std::string FormatLine(std::int32_t& pos) const override;
  int Columns() const override { return 76; }

 protected:
  void BuildIndex(std::vector<std::int32_t>& starts) override;
};

// The name shown for a control code inside a string; empty for codes without one.
std::string ControlCodeName(std::uint8_t code);

// The BASIC recognition of the type detection: a program loading at $0801 whose line links
// all point forward inside the file, with line numbers that do not go down and at least one
// line. Fills `info` (type 16 or 17, mapping 2, or 3 when strings hold lower-case letters)
// and returns true; leaves it alone otherwise.
bool RecogniseBasic(const TBlockBuf* chain, TFileTypeInfo& info);

}  // namespace view
