// Where the panels stand: the drive, PC and memory panels share the left 32 columns from
// top to bottom, the D64 panel stands above the T64 panel in the right 48 columns; a column
// is split evenly among its open panels, the upper ones taking the odd rows.
#pragma once

#include <functional>

#include "tv/Geometry.h"
#include "ui/PanelRegistry.h"

namespace ui {

// The rectangle of a panel of `kind` within a desktop of `rows` rows (screen height - 2),
// given which panels are open. The panel of `kind` counts as open.
tv::TRect PanelRect(MediumKind kind, const TPanels& panels, int rows);
tv::TRect PanelRect(MediumKind kind, const std::function<bool(MediumKind kind)>& open, int rows);

}  // namespace ui
