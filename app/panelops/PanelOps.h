// The file and medium commands within one panel: delete files or a whole image or archive,
// rename files and media, change file types, validate a medium, wipe an image, and open the
// undelete window and the directory editor. Each works on the selection of its panel (the
// marked entries in marking order, or the focused entry), asks before it changes anything
// when the settings want confirmations, shows what failed and refreshes the panel. The timed
// ones return the time of their work for the "time of last operation" box (nothing when they
// stopped before it began). Kinds as the panels number them: 1 drive, 2 disk image, 3 tape
// archive, 4 PC folder, 7 memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/copy/Stopwatch.h"
#include "tv/Window.h"
#include "ui/PanelRegistry.h"

OperationTime DeleteFiles(ui::TPanels& panels, MediumKind kind);      // 1, 2, 3, 4, 7
OperationTime DeleteContainer(ui::TPanels& panels, MediumKind kind);  // 2, 3: the file itself
OperationTime RenameFiles(ui::TPanels& panels, MediumKind kind);      // 1, 2, 3, 4, 7 (last)
OperationTime RenameMedium(ui::TPanels& panels, MediumKind kind);     // 1, 2, 3
void ChangeFileType(ui::TPanels& panels, MediumKind kind);            // 1, 2, 3, 7
OperationTime ValidateMedium(ui::TPanels& panels, MediumKind kind);   // 1, 2, 3
OperationTime WipeSelectedImage(ui::TPanels& panels);

// The undelete window and the directory editor come from their own module, which installs
// a maker here; until then their commands stay disabled. The maker gets the medium kind,
// the drive unit, the mode (drive mode word for the undelete window, access method for the
// editor) and the container path (empty for the drive); it leaves a status when the medium
// cannot be read.
using PanelWindowMaker = std::function<std::unique_ptr<tv::TWindow>(
    MediumKind kind, std::uint8_t unit, std::uint16_t mode, const std::string& path)>;
void InstallUndeleteWindow(PanelWindowMaker maker);
void InstallDirectoryEditor(PanelWindowMaker maker);
void OpenUndelete(ui::TPanels& panels, MediumKind kind);   // 1, 2
void EditDirectory(ui::TPanels& panels, MediumKind kind);  // 1, 2, 3
