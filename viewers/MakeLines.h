// The view of a kind over a file, for the viewer window, exports and `kelptool view`.
#pragma once

#include <memory>

#include "viewers/FileLines.h"

namespace view {

// Hex, text, BASIC or disassembly (view kinds 10 to 13), the GEOS information page (15, with
// the labels of "GeosView"); nullptr for any other kind. The text view of a GeoWrite
// document, text scrap or text album (`type` 131, 134, 136) is the document's text.
std::unique_ptr<TFileLines> MakeLines(int viewKind, const TBlockBuf* chain,
                                      const tv::TStringList* strings, int mode,
                                      bool skipLoadAddress, std::uint16_t type = 0,
                                      const tv::TStringList* geosLabels = nullptr);

// True for the GEOS types whose text view is the document's text.
bool IsGeosText(std::uint16_t type);

}  // namespace view
