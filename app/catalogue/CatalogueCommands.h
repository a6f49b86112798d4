// The shell commands over directories and the file list catalogue: browsing the PC folder,
// choosing the folder of the image, tape or PC panel, making a PC folder, choosing and showing
// the catalogue file, and recording a panel's files or its medium in the catalogue.
#pragma once

#include "ui/PanelRegistry.h"

namespace catalogue {

void BrowsePcDir();
// kind: Image, Tape or PcFolder. The panel follows through the settings' path broadcast.
void ChangeMediaDir(MediumKind kind);
void CreatePcDir(const ui::TPanels& panels);
void ChooseListFile();
void ShowListFile();
// kind: Drive, Image, Tape or PcFolder.
void AddFilesToList(const ui::TPanels& panels, MediumKind kind);
// kind: Drive, Image or Tape.
void AddMediumToList(const ui::TPanels& panels, MediumKind kind);

// "OLDLIST" becomes "OLDLIST.LST"; a name with a dot stays as it is.
std::string CatalogueFileName(const std::string& chosen);

}  // namespace catalogue
