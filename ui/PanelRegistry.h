// The registry through which the shell finds the open panels: one pointer and one open flag
// per medium kind that has a panel.
#pragma once

#include <array>
#include <cstddef>

#include "model/Medium.h"

namespace ui {

class TPanel;
class TDirListViewer;

// Owned by the application object; every panel registers itself here when it opens and
// leaves when it is destroyed. A pointer is valid only while its flag is set.
class TPanels {
 public:
  bool Present(MediumKind kind) const { return Valid(kind) && present_[Slot(kind)]; }
  TPanel* Get(MediumKind kind) const { return Present(kind) ? panels_[Slot(kind)] : nullptr; }
  // The list view of a panel: for the image panels the listing of the focused container.
  TDirListViewer* List(MediumKind kind) const;
  // Called by the panels themselves.
  void Set(MediumKind kind, TPanel* panel) {
    if (!Valid(kind)) return;
    panels_[Slot(kind)] = panel;
    present_[Slot(kind)] = panel != nullptr;
  }

 private:
  static std::size_t Slot(MediumKind kind) { return static_cast<std::size_t>(kind); }
  static bool Valid(MediumKind kind) { return Slot(kind) < kSlots; }
  static constexpr std::size_t kSlots = 8;
  std::array<TPanel*, kSlots> panels_{};
  std::array<bool, kSlots> present_{};
};

}  // namespace ui
