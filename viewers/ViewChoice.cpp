/*
 * Picks the view, the mapping and the load-address setting. ProposedView works from the listing
 * entry, and ChooseView then overrides that by the detected type.
 */
#include "viewers/ViewChoice.h"

#include <algorithm>
#include <cctype>

#include "model/FileType.h"

namespace view {

namespace {

bool ContainsTxt(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Matches ".txt" anywhere in the name in any case, so "A.TXT.BAK" opens as text too.
  return upper.find(".TXT") != std::string::npos;
}

}  // namespace

TViewChoice ProposedView(const TDirEntry& entry) {
  if (entry.FileType == ftype::PcFile) {
    return {ContainsTxt(entry.Name) ? vkind::Text : vkind::Hex, cmode::Ibm, false};
  }
  return {vkind::Hex, cmode::Cbm1, false};
}

TViewChoice ChooseView(const TFileTypeInfo& type, TViewChoice choice) {
  switch (type.Code) {
    case dtype::Autostart: return {vkind::Asm, type.Mapping, true};
    case dtype::BasicV2:
    case dtype::SimonsBasic: return {vkind::Basic, type.Mapping, true};
    case dtype::Text: return {vkind::Text, type.Mapping, false};
    case dtype::Picture: return {vkind::Hex, choice.Mapping, true};
    default:
      // The GEOS bit is tested only when no exact type matched. All other unknown types keep the
      // proposal unchanged.
      if (type.Code & dtype::GeosFlag) return {vkind::Geos, cmode::Ibm, false};
      return choice;
  }
}

}  // namespace view
