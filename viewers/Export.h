// Exporting a C64 file as a PC file: what the export proposes for a detected type (view,
// mapping, whether the load address is skipped), the name it writes under, and the writing
// itself: a text rendering of a view (hex, BASIC, text, disassembly, GeoWrite text) or a
// picture (a C64 picture or a GeoPaint page) as PCX, or PNG when asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/BlockBuf.h"
#include "tv/Resource.h"
#include "viewers/ViewKinds.h"

namespace view {

struct TExportChoice {
  int View = vkind::Hex;  // 10 to 14, or 15 for a GEOS file after the choice
  int Mapping = cmode::Cbm1;
  bool SkipLoadAddress = false;
  std::uint16_t Type = dtype::Unknown;  // the detected type; for view 15 130, 131 or 0
};

// The proposal for a detected type: GEOS documents as picture or text in PC characters,
// autostart files disassembled, BASIC listed, pictures as pictures, texts as text; anything
// else a hex dump in C64 characters.
TExportChoice ProposedExport(const TFileTypeInfo& type);

// The choice after the user picked a view (10 to 14) and a mapping: a GEOS file then takes
// view 15, as GeoWrite text when the text view was picked, as GeoPaint page for the picture.
TExportChoice ChosenExport(TExportChoice proposal, int view, int mapping);

// The extension an export is written with: BAS, TXT, ASM or PCX.
std::string ExportExtension(const TExportChoice& choice);

// The name to write under in a folder: Base.Extension, or, while that is taken, the first
// 8 - length(n) characters of Base followed by n = 0, 1, 2, ...; empty when every number up
// to 99,999 is taken.
std::string UniqueExportName(const std::string& base, const std::string& extension,
                             const std::function<bool(const std::string&)>& taken);

// Writes the export of a file to `path` (a picture as PNG when the path ends in ".png", else
// as PCX). `strings` is "FileView", `geosLabels` "GeosView". Returns the DOS error code, 0 on
// success; a picture that the file does not hold is reported as a write fault.
int WriteExport(const TBlockBuf* chain, const TExportChoice& choice, const std::string& path,
                const tv::TStringList* strings, const tv::TStringList* geosLabels);

}  // namespace view
