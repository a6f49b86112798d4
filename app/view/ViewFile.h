// Showing a file of a panel in the viewer window: the first selected file of the panel of
// medium kind 1 (drive), 2 (image), 3 (tape), 4 (PC folder) or 7 (memory) is read into
// memory and opened modally, PC text files (".TXT" in the name) in the text view, other PC
// files as hex in PC characters and C64 files as hex in C64 characters unless the contents
// call for another view. Afterwards the PC panel reads its folder again, for a view saved
// there.
#pragma once

#include "ui/PanelKinds.h"

void ViewFile(ui::TPanels& panels, int kind);
