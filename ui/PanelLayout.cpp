// Screen layout of the panels.
#include "ui/PanelLayout.h"

#include <vector>

namespace ui {

tv::TRect PanelRect(MediumKind kind, const TPanels& panels, int rows, int width) {
  return PanelRect(
      kind, [&panels](MediumKind k) { return panels.Present(k); }, rows, width);
}

int LayoutWidth(int desktopWidth, bool fullWidth) {
  return fullWidth && desktopWidth > kLayoutWidth ? desktopWidth : kLayoutWidth;
}

tv::TRect PanelRect(MediumKind kind, const std::function<bool(MediumKind kind)>& isOpen, int rows,
                    int width) {
  const bool left =
      kind == MediumKind::Drive || kind == MediumKind::PcFolder || kind == MediumKind::Memory;
  const std::vector<MediumKind> order =
      left ? std::vector<MediumKind>{MediumKind::Drive, MediumKind::PcFolder, MediumKind::Memory}
           : std::vector<MediumKind>{MediumKind::Image, MediumKind::Tape};
  std::vector<MediumKind> open;
  for (MediumKind k : order)
    if (k == kind || isOpen(k)) open.push_back(k);
  std::vector<int> heights;
  const int n = static_cast<int>(open.size());
  if (n == 1) {
    heights = {rows};
  } else if (n == 2) {
    heights = {rows / 2 + rows % 2, rows - (rows / 2 + rows % 2)};
  } else {
    const int d = rows / 3, r = rows % 3;
    heights = {d + (r > 0 ? 1 : 0), d + (r == 2 ? 1 : 0)};
    heights.push_back(rows - heights[0] - heights[1]);
  }
  const int split = width * 32 / kLayoutWidth;
  int top = 0;
  for (int i = 0; i < n; ++i) {
    const int h = heights[static_cast<std::size_t>(i)];
    if (open[static_cast<std::size_t>(i)] == kind)
      return left ? tv::TRect(0, top, split, top + h) : tv::TRect(split, top, width, top + h);
    top += h;
  }
  return {};
}

}  // namespace ui
