// Showing a file of a panel in the viewer window: the first selected file of the panel of a
// medium kind is read into memory and opened modally, PC text files (".TXT" in the name) in
// the text view, other PC files as hex in PC characters and C64 files as hex in C64
// characters unless the contents call for another view. Afterwards the PC panel reads its
// folder again, for a view saved there.
#pragma once

#include "ui/PanelRegistry.h"

void ViewFile(ui::TPanels& panels, MediumKind kind);
