#include "viewers/Export.h"

#include "viewers/Geos.h"
#include "viewers/MakeLines.h"
#include "viewers/Picture.h"
#include "viewers/PictureFiles.h"

namespace view {

namespace {

constexpr int kMaxExportNumber = 99999;
constexpr int kWriteFault = 29;

bool IsGeos(std::uint16_t type) { return (type & dtype::GeosFlag) != 0; }

}  // namespace

TExportChoice ProposedExport(const TFileTypeInfo& type) {
  TExportChoice c;
  c.Type = type.Code;
  if (IsGeos(type.Code)) {
    c.Mapping = cmode::Ibm;
    if (type.Code == gtype::GeoPaint || type.Code == gtype::PhotoScrap ||
        type.Code == gtype::PhotoAlbum) {
      c.View = vkind::Picture;
    } else if (IsGeosText(type.Code)) {
      c.View = vkind::Text;
    }
    return c;
  }
  switch (type.Code) {
    case dtype::Autostart: return {vkind::Asm, type.Mapping, true, type.Code};
    case dtype::BasicV2:
    case dtype::SimonsBasic: return {vkind::Basic, type.Mapping, true, type.Code};
    case dtype::Picture: return {vkind::Picture, cmode::Cbm1, true, type.Code};
    case dtype::Text: return {vkind::Text, type.Mapping, false, type.Code};
    default: return c;
  }
}

TExportChoice ChosenExport(TExportChoice c, int view, int mapping) {
  c.View = view;
  c.Mapping = mapping;
  if (IsGeos(c.Type)) {
    c.Type = view == vkind::Text ? gtype::GeoWrite : view == vkind::Picture ? gtype::GeoPaint : 0;
    c.View = vkind::Geos;
  }
  return c;
}

std::string ExportExtension(const TExportChoice& c) {
  switch (c.View) {
    case vkind::Basic: return "BAS";
    case vkind::Asm: return "ASM";
    case vkind::Picture: return "PCX";
    case vkind::Geos: return c.Type == gtype::GeoPaint ? "PCX" : "TXT";
    default: return "TXT";
  }
}

std::string UniqueExportName(const std::string& base, const std::string& extension,
                             const std::function<bool(const std::string&)>& taken) {
  std::string name = base + "." + extension;
  for (int n = 0; taken(name); ++n) {
    if (n > kMaxExportNumber) return {};
    const std::string number = std::to_string(n);
    name = base.substr(0, 8 - number.size()) + number + "." + extension;
  }
  return name;
}

int WriteExport(const TBlockBuf* chain, const TExportChoice& c, const std::string& path,
                const tv::TStringList* strings, const tv::TStringList* geosLabels) {
  const bool geos = c.View == vkind::Geos;
  if (c.View == vkind::Picture || (geos && c.Type == gtype::GeoPaint)) {
    const TPicture picture = geos ? DecodeGeoPaint(TCvtFile(chain)) : PictureOfFile(chain);
    if (picture.Empty()) return kWriteFault;
    return SavePicture(path, picture, geos ? 1 : 4);
  }
  int view = c.View;
  std::uint16_t type = 0;
  if (geos) {
    view = c.Type == gtype::GeoWrite ? vkind::Text : vkind::Hex;
    type = c.Type;
  }
  const auto lines = MakeLines(view, chain, strings, c.Mapping, c.SkipLoadAddress, type, geosLabels);
  if (!lines) return kWriteFault;
  return lines->SaveAsText(path);
}

}  // namespace view
