// Copying the selected files of one panel to the medium of another: the drive, the focused
// D64 image, the focused T64 archive, the PC folder (MediumKind::PcContainers inside the copy
// when the user chose containers) and memory. The shell calls CopyFiles with the panel kinds
// of a copy command; both panels are open whenever the command is enabled.
#pragma once

#include <cstdint>

#include "app/copy/Stopwatch.h"
#include "transfer/EntryData.h"
#include "ui/PanelRegistry.h"

// Copies the selection of panel `source` to the medium of panel `target`, with the checks,
// questions and messages of a copy; refreshes the target panel afterwards. The source keeps
// its marks. Returns the time the copy took; nothing when it ended before copying began.
OperationTime CopyFiles(ui::TPanels& panels, MediumKind source, MediumKind target);

// Tells the panel of a medium kind that its medium changed, so it reads it again.
void RefreshMedium(ui::TPanels& panels, MediumKind kind);

// The medium behind a panel: the drive with the configured unit and mode word, the
// container under the cursor of an image panel, the PC panel's folder, memory.
MediumRef PanelMedium(const ui::TPanels& panels, MediumKind kind);

// The texts of the main string list this operation shows.
namespace copytext {
constexpr std::uint16_t Question = 1109;       // "Copy %s?"
constexpr std::uint16_t SeveralFiles = 1111;   // "the marked files"
constexpr std::uint16_t EmptyListing = 1104;
constexpr std::uint16_t NoRoom = 1112;         // "%d blocks do not fit"
constexpr std::uint16_t WrongType = 1113;      // "%s files cannot be copied there"
constexpr std::uint16_t NoMemoryForFile = 1144;
constexpr std::uint16_t NoMemory = 1157;       // "%d blocks do not fit into memory"
constexpr std::uint16_t InMemory = 1210;       // "%s is already in memory"
}  // namespace copytext
