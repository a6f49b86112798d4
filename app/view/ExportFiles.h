// Exporting the selected files of a panel into the PC folder: each file is read, its type
// detected and a view proposed; the view mode dialog lets the user confirm or change view,
// mapping and base name, and the file is written as text (hex, BASIC, text, disassembly,
// GeoWrite text) or as a PCX picture under a name no file has yet. Afterwards the PC panel
// reads its folder again.
#pragma once

#include "ui/PanelRegistry.h"

void ExportFiles(ui::TPanels& panels, MediumKind kind);
