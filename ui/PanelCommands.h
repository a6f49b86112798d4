// Which commands each panel enables: its own range, and the copy commands that need it and
// one other panel, enabled while both are open.
#pragma once

#include "tv/CommandSet.h"
#include "ui/PanelRegistry.h"

namespace ui {

tv::TCommandSet OwnCommands(MediumKind kind);
// The commands that need both panels (an empty set for the same kind).
tv::TCommandSet SharedCommands(MediumKind kind, MediumKind other);

// Enabling on opening and disabling on closing a panel of `kind`, given the other open ones.
void EnablePanelCommands(MediumKind kind, const TPanels& panels);
void DisablePanelCommands(MediumKind kind);

// The undelete window and the directory editor come with their own module; until it is
// there, their commands (133, 158 and 134, 159, 183) stay disabled when a panel opens. Set
// before the panels open.
void SetPanelWindowsAvailable(bool undelete, bool editor);

// The commands the configurable keys send in a panel, in the order of TConfig::GroupKeys
// (delete, view, select all, unselect all), and the command of Shift-F3 (0: none).
struct PanelKeys {
  std::uint16_t Delete;
  std::uint16_t View;
  std::uint16_t SelectAll;
  std::uint16_t UnselectAll;
  std::uint16_t ShiftF3;
};
PanelKeys KeysOf(MediumKind kind);

}  // namespace ui
