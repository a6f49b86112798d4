// The panel kinds (the same numbers name the media of the copy operations) and the registry
// through which the shell finds the open panels: one pointer and one open flag per kind.
#pragma once

#include <array>

namespace ui {

namespace pkind {
constexpr int Drive = 1;
constexpr int D64 = 2;
constexpr int T64 = 3;
constexpr int PC = 4;
constexpr int Memory = 7;
}  // namespace pkind

class TPanel;
class TDirListViewer;

// Owned by the application object; every panel registers itself here when it opens and
// leaves when it is destroyed. A pointer is valid only while its flag is set.
class TPanels {
 public:
  bool Present(int kind) const { return Valid(kind) && present_[Slot(kind)]; }
  TPanel* Get(int kind) const { return Present(kind) ? panels_[Slot(kind)] : nullptr; }
  // The list view of a panel: for the image panels the listing of the focused container.
  TDirListViewer* List(int kind) const;
  // Called by the panels themselves.
  void Set(int kind, TPanel* panel) {
    if (!Valid(kind)) return;
    panels_[Slot(kind)] = panel;
    present_[Slot(kind)] = panel != nullptr;
  }

 private:
  static bool Valid(int kind) { return kind >= 1 && kind <= 7; }
  static std::size_t Slot(int kind) { return static_cast<std::size_t>(kind); }
  std::array<TPanel*, 8> panels_{};
  std::array<bool, 8> present_{};
};

}  // namespace ui
