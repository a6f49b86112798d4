// The command sets of the panels.
#include "ui/PanelCommands.h"

#include <initializer_list>

#include "tv/View.h"

namespace ui {

namespace {

bool undeleteAvailable = false;
bool editorAvailable = false;

tv::TCommandSet Set(std::initializer_list<std::uint16_t> cmds) {
  tv::TCommandSet s;
  for (auto c : cmds) s.EnableCmd(c);
  return s;
}

}  // namespace

tv::TCommandSet OwnCommands(MediumKind kind) {
  tv::TCommandSet s;
  switch (kind) {
    case MediumKind::Drive: s.EnableRange(124, 137); break;
    case MediumKind::Image: s.EnableRange(144, 160); break;
    case MediumKind::Tape: s.EnableRange(173, 186); break;
    case MediumKind::PcFolder: s.EnableRange(103, 110); break;
    case MediumKind::Memory: s.EnableRange(194, 200); break;
    default: break;
  }
  return s;
}

tv::TCommandSet SharedCommands(MediumKind a, MediumKind b) {
  if (a > b) std::swap(a, b);
  using enum MediumKind;
  if (a == Drive && b == Image) return Set({120, 121, 140, 141});
  if (a == Drive && b == Tape) return Set({122, 170});
  if (a == Drive && b == PcFolder) return Set({100, 123});
  if (a == Drive && b == Memory) return Set({191});
  if (a == Image && b == Tape) return Set({142, 171});
  if (a == Image && b == PcFolder) return Set({101, 143});
  if (a == Image && b == Memory) return Set({192});
  if (a == Tape && b == PcFolder) return Set({102, 172});
  if (a == Tape && b == Memory) return Set({193});
  if (a == PcFolder && b == Memory) return Set({190});
  return {};
}

void EnablePanelCommands(MediumKind kind, const TPanels& panels) {
  tv::TCommandSet s = OwnCommands(kind);
  for (MediumKind other : kPanelKinds)
    if (other != kind && panels.Present(other)) s.EnableCmds(SharedCommands(kind, other));
  if (!undeleteAvailable) s.DisableCmds(Set({133, 158}));
  if (!editorAvailable) s.DisableCmds(Set({134, 159, 183}));
  tv::TView::EnableCommands(s);
}

void SetPanelWindowsAvailable(bool undelete, bool editor) {
  undeleteAvailable = undelete;
  editorAvailable = editor;
}

void DisablePanelCommands(MediumKind kind) {
  tv::TCommandSet s = OwnCommands(kind);
  for (MediumKind other : kPanelKinds) s.EnableCmds(SharedCommands(kind, other));
  tv::TView::DisableCommands(s);
}

PanelKeys KeysOf(MediumKind kind) {
  switch (kind) {
    case MediumKind::Drive: return {124, 126, 131, 132, 2104};
    case MediumKind::Image: return {144, 149, 156, 157, 148};
    case MediumKind::Tape: return {174, 177, 181, 182, 0};
    case MediumKind::PcFolder: return {104, 105, 108, 109, 0};
    case MediumKind::Memory: return {196, 198, 194, 195, 0};
    default: return {0, 0, 0, 0, 0};
  }
}

}  // namespace ui
