/*
 * Chooses the line view for a view kind and passes each constructor the arguments it takes.
 */
#include "viewers/MakeLines.h"

#include "viewers/AsmLines.h"
#include "viewers/BasicLines.h"
#include "viewers/GeosLines.h"
#include "viewers/HexLines.h"
#include "viewers/TextLines.h"
#include "viewers/ViewKinds.h"

namespace view {

bool IsGeosText(std::uint16_t type) {
  return type == gtype::GeoWrite || type == gtype::TextScrap || type == gtype::TextAlbum;
}

std::unique_ptr<TFileLines> MakeLines(int viewKind, const TBlockBuf* chain,
                                      const tv::TStringList* strings, int mode,
                                      bool skipLoadAddress, std::uint16_t type,
                                      const tv::TStringList* geosLabels) {
  // Checked before the switch so a GeoWrite document, text scrap or text album shown as text gets
  // its document text; every other type falls through to TTextLines. Any kind outside the switch
  // gives nullptr, which callers must handle.
  if (viewKind == vkind::Text && IsGeosText(type)) return std::make_unique<TGeoWriteLines>(chain);
  switch (viewKind) {
    case vkind::Geos: return std::make_unique<TGeosLines>(chain, geosLabels);
    case vkind::Hex: return std::make_unique<THexLines>(chain, strings, mode, skipLoadAddress);
    case vkind::Text: return std::make_unique<TTextLines>(chain, strings, mode, skipLoadAddress);
    case vkind::Basic: return std::make_unique<TBasicLines>(chain, strings, mode);
    case vkind::Asm: return std::make_unique<TAsmLines>(chain, strings, mode, skipLoadAddress);
    default: return nullptr;
  }
}

}  // namespace view
