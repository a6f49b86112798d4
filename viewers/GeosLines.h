// The two GEOS views as line lists: TGeosLines, the information page of a GEOS file (its
// icon in block characters beside name, class, structure, GEOS type, author, date and
// description), and TGeoWriteLines, the text of a GeoWrite document. Both are PC text.
#pragma once

#include "tv/Resource.h"
#include "viewers/FileLines.h"
#include "viewers/Geos.h"

namespace view {

class TPrebuiltLines : public TFileLines {
 public:
  TPrebuiltLines(const TBlockBuf* chain, std::vector<std::string> lines);
  std::string FormatLine(std::int32_t& pos) const override;
  int Columns() const override;

 protected:
  void BuildIndex(std::vector<std::int32_t>& starts) override;
  std::vector<std::string> lines_;
};

class TGeosLines : public TPrebuiltLines {
 public:
  // `labels` is the string list "GeosView" (may be null: no labels).
  TGeosLines(const TBlockBuf* chain, const tv::TStringList* labels);
  static constexpr int kPageLines = 11;
  static constexpr int kIndent = 8;
};

// The information page of a CVT file, without the indent.
std::vector<std::string> GeosInfoPage(const TCvtFile& file, const tv::TStringList* labels);

class TGeoWriteLines : public TPrebuiltLines {
 public:
  explicit TGeoWriteLines(const TBlockBuf* chain);
  // The document's text: each segment followed by a tab, a form feed and a line break, or
  // a line break, as it ended.
  std::string AsText() override;

 private:
  std::vector<TGeoWriteSegment> segments_;
};

}  // namespace view
