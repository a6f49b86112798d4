// Which view, mapping and load-address setting a file opens with: the caller proposes by the
// kind of file (PC text files the text view, other PC files hex in PC characters, C64 files
// hex in C64 characters), and the detected type of the contents overrides that for BASIC
// programs, autostart files and texts.
#pragma once

#include "model/DirEntry.h"
#include "viewers/ViewKinds.h"

namespace view {

struct TViewChoice {
  int View = vkind::Hex;
  int Mapping = cmode::Cbm1;
  bool SkipLoadAddress = false;
};

// What the viewing command proposes for a listing entry.
TViewChoice ProposedView(const TDirEntry& entry);

// The choice after the detection: BASIC (16, 17) the listing, autostart (8) the disassembly,
// both with the load address skipped, texts (64) the text view; each in the type's mapping.
// GEOS files (129 to 137) open in the GEOS view in PC characters. Pictures (32) open as hex without the load address, in the proposed mapping.
TViewChoice ChooseView(const TFileTypeInfo& type, TViewChoice proposed);

}  // namespace view
