// The command sets of the panels.
#include "ui/PanelCommands.h"

#include <initializer_list>

#include "tv/View.h"

namespace ui {

namespace {

constexpr int kKinds[] = {pkind::Drive, pkind::D64, pkind::T64, pkind::PC, pkind::Memory};

tv::TCommandSet Set(std::initializer_list<std::uint16_t> cmds) {
  tv::TCommandSet s;
  for (auto c : cmds) s.EnableCmd(c);
  return s;
}

}  // namespace

tv::TCommandSet OwnCommands(int kind) {
  tv::TCommandSet s;
  switch (kind) {
    case pkind::Drive: s.EnableRange(124, 137); break;
    case pkind::D64: s.EnableRange(144, 160); break;
    case pkind::T64: s.EnableRange(173, 186); break;
    case pkind::PC: s.EnableRange(103, 110); break;
    case pkind::Memory: s.EnableRange(194, 200); break;
    default: break;
  }
  return s;
}

tv::TCommandSet SharedCommands(int a, int b) {
  if (a > b) std::swap(a, b);
  using namespace pkind;
  if (a == Drive && b == D64) return Set({120, 121, 140, 141});
  if (a == Drive && b == T64) return Set({122, 170});
  if (a == Drive && b == PC) return Set({100, 123});
  if (a == Drive && b == Memory) return Set({191});
  if (a == D64 && b == T64) return Set({142, 171});
  if (a == D64 && b == PC) return Set({101, 143});
  if (a == D64 && b == Memory) return Set({192});
  if (a == T64 && b == PC) return Set({102, 172});
  if (a == T64 && b == Memory) return Set({193});
  if (a == PC && b == Memory) return Set({190});
  return {};
}

void EnablePanelCommands(int kind, const TPanels& panels) {
  tv::TCommandSet s = OwnCommands(kind);
  for (int other : kKinds)
    if (other != kind && panels.Present(other)) s.EnableCmds(SharedCommands(kind, other));
  tv::TView::EnableCommands(s);
}

void DisablePanelCommands(int kind) {
  tv::TCommandSet s = OwnCommands(kind);
  for (int other : kKinds) s.EnableCmds(SharedCommands(kind, other));
  tv::TView::DisableCommands(s);
}

PanelKeys KeysOf(int kind) {
  switch (kind) {
    case pkind::Drive: return {124, 126, 131, 132, 2104};
    case pkind::D64: return {144, 149, 156, 157, 148};
    case pkind::T64: return {174, 177, 181, 182, 0};
    case pkind::PC: return {104, 105, 108, 109, 0};
    case pkind::Memory: return {196, 198, 194, 195, 0};
    default: return {0, 0, 0, 0, 0};
  }
}

}  // namespace ui
