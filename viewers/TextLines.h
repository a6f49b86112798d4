// TTextLines: the file as text, lines broken at a carriage return or a line feed (a carriage
// return directly followed by a line feed ends one line). A tab shows as " <tab> ". A line
// longer than 255 characters goes on in the next line, so nothing of a file without line ends
// is lost.
#pragma once

#include "viewers/FileLines.h"

namespace view {

class TTextLines : public TFileLines {
 public:
  using TFileLines::TFileLines;
  static constexpr int kMaxLine = 255;

  std::string FormatLine(std::int32_t& pos) const override;
  int Columns() const override { return kMaxLine; }
};

}  // namespace view
