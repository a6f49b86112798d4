// What the panel commands share: confirmations, error boxes from the main string list, the
// label of a medium in messages and the panel of an image or archive.
#pragma once

#include <cstdint>
#include <string>

#include "tv/FormatStr.h"
#include "ui/ImagePanels.h"
#include "ui/PanelRegistry.h"

namespace panelops {

// True when the user agrees, or when the settings ask for no confirmations.
bool Confirm(const std::string& text);
// An error box with a text of the main list.
void Error(std::uint16_t key, const tv::FormatArgs& args);
// Shows a status left by a step (with the file's name, or none) and clears it.
void ReportStatus(const std::string& prefix);

ui::TImagePanel* ImagePanel(const ui::TPanels& panels, MediumKind kind);
// The image or archive under the cursor of its panel; false (after telling the user why
// not) when there is none.
bool ContainerFocused(const ui::TPanels& panels, MediumKind kind);
// The list whose selection a file command works on; nullptr when there is none (no container
// under the cursor, or an empty listing: the user is told).
ui::TDirListViewer* Selection(const ui::TPanels& panels, MediumKind kind);
// "disk image NAME.D64", "tape archive NAME.T64", or the drive's disk name.
std::string MediumLabel(const ui::TPanels& panels, MediumKind kind);

}  // namespace panelops

// Main strings of the panel commands.
namespace opstext {
constexpr std::uint16_t EmptyListing = 1104;
constexpr std::uint16_t ImageWord = 1107;
constexpr std::uint16_t ArchiveWord = 1108;
constexpr std::uint16_t SeveralFiles = 1111;
constexpr std::uint16_t DeleteQuestion = 1114;  // "Delete %s?"
constexpr std::uint16_t CannotDelete = 1115;    // "Cannot delete: %s."
constexpr std::uint16_t Deleting = 1116;        // "Deleting %s"
constexpr std::uint16_t FileWord = 1117;
constexpr std::uint16_t CannotRename = 1119;
constexpr std::uint16_t NameTaken = 1120;       // "A file named %s exists already."
constexpr std::uint16_t ValidateQuestion = 1164;
constexpr std::uint16_t CannotRenameType = 1177;
constexpr std::uint16_t WipeQuestion = 1188;
constexpr std::uint16_t FileLocked = 1189;
constexpr std::uint16_t FrozenType = 1215;
constexpr std::uint16_t TapeUnchangeable = 1216;
}  // namespace opstext
