// Where the panels stand: the drive, PC and memory panels share the left 32 columns from
// top to bottom, the D64 panel stands above the T64 panel in the right 48 columns; a column
// is split evenly among its open panels, the upper ones taking the odd rows. On a wider
// screen with the full-width setting the two columns keep their 32 : 48 share of the width.
#pragma once

#include <functional>

#include "tv/Geometry.h"
#include "ui/PanelRegistry.h"

namespace ui {

constexpr int kLayoutWidth = 80;

// The rectangle of a panel of `kind` within a desktop of `rows` rows (screen height - 2) and
// `width` columns, given which panels are open. The panel of `kind` counts as open.
tv::TRect PanelRect(MediumKind kind, const TPanels& panels, int rows, int width = kLayoutWidth);
tv::TRect PanelRect(MediumKind kind, const std::function<bool(MediumKind kind)>& open, int rows,
                    int width = kLayoutWidth);

// The columns the panels use on a desktop `desktopWidth` wide: 80, or all of them when the
// full-width setting is on and there are more.
int LayoutWidth(int desktopWidth, bool fullWidth);

}  // namespace ui
