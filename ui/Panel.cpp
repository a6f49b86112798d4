// The panel framework: layout, configurable keys, registration.
#include "ui/Panel.h"

#include "config/Config.h"
#include "tv/Desktop.h"
#include "tv/FileDialog.h"
#include "tv/Program.h"
#include "ui/DirListViewer.h"
#include "ui/PanelCommands.h"
#include "ui/PanelLayout.h"

namespace ui {

TPanel::TPanel(TPanels& panels, MediumKind kind, const tv::TRect& bounds, std::string title)
    : TDialog(bounds, std::move(title)), Kind(kind), Panels(panels) {
  State &= static_cast<std::uint16_t>(~tv::sfShadow);
  GrowMode = 0;
  Flags = tv::wfMove | tv::wfClose;
}

TPanel::~TPanel() {
  if (registered_) {
    Panels.Set(Kind, nullptr);
    DisablePanelCommands(Kind);
  }
}

void TPanel::Register() {
  registered_ = true;
  EnablePanelCommands(Kind, Panels);
  Panels.Set(Kind, this);
}

std::uint16_t TPanel::DeleteCommand() const { return KeysOf(Kind).Delete; }

void TPanel::Draw() {
  const tv::TView* desk = tv::TProgram::DeskTop != nullptr ? tv::TProgram::DeskTop : Owner;
  const int rows = desk != nullptr ? desk->Size.Y : 23;
  const int width = LayoutWidth(desk != nullptr ? desk->Size.X : kLayoutWidth, Config().FullWidth != 0);
  const tv::TRect r = PanelRect(Kind, Panels, rows, width);
  if (r != laidOut_) {
    // Only a change of the layout moves the panel, so a window the user moved stays put.
    laidOut_ = r;
    Locate(r);
    LayoutViews(r.Width(), r.Height());
  }
  const char entry = !GetState(tv::sfActive) ? 1 : (GetState(tv::sfDragging) ? 3 : 2);
  if (InfoText != nullptr) InfoText->PaletteEntry = entry;
  if (ExtraText != nullptr) ExtraText->PaletteEntry = entry;
  TDialog::Draw();
}

void TPanel::HandleEvent(tv::TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.What != tv::evKeyDown) return;
  const auto& keys = Config().GroupKeys;
  const PanelKeys cmds = KeysOf(Kind);
  const std::uint16_t code = event.KeyDown.KeyCode;
  std::uint16_t command = 0;
  if (code == keys[0]) command = DeleteCommand();
  else if (code == keys[1]) command = cmds.View;
  else if (code == keys[2]) command = cmds.SelectAll;
  else if (code == keys[3]) command = cmds.UnselectAll;
  else if (code == 0x5600) command = cmds.ShiftF3;
  if (command == 0) return;
  ClearEvent(event);
  tv::Message(tv::TProgram::Application, tv::evCommand, command, this);
}

std::string ThreePartInfo(std::int32_t freeBlocks, std::int32_t markedBlocks, int maxBlanks,
                          int length) {
  const std::string left = " " + std::to_string(freeBlocks) + " blocks free.";
  const std::string right = "(" + std::to_string(markedBlocks) + ")";
  int blanks = length - static_cast<int>(left.size()) - static_cast<int>(right.size());
  blanks = std::min(blanks, maxBlanks);
  return left + std::string(static_cast<std::size_t>(std::max(0, blanks)), ' ') + right;
}

void Broadcast(std::uint16_t command, void* info) {
  if (tv::TProgram::Application != nullptr)
    tv::Message(tv::TProgram::Application, tv::evBroadcast, command, info);
}

bool HandleMarkCommand(const TPanels& panels, std::uint16_t command) {
  for (MediumKind kind : kPanelKinds) {
    const PanelKeys k = KeysOf(kind);
    if (command != k.SelectAll && command != k.UnselectAll) continue;
    TDirListViewer* list = panels.List(kind);
    if (list == nullptr) return false;
    if (command == k.SelectAll) list->MarkAll();
    else list->UnmarkAll();
    panels.Get(kind)->UpdateInfoLine();
    return true;
  }
  return false;
}

std::string PlacePath(const std::string& place) {
  if (place == "(-~-)") return tv::HomeDirectory();
  return "/";
}

std::string ParentPath(const std::string& path) {
  if (path.size() <= 1) return path.empty() ? "/" : path;
  std::string p = path.substr(0, path.size() - 1);
  while (!p.empty() && p.back() != '/') p.pop_back();
  return p.empty() ? "/" : p;
}

void SetPanelTitle(tv::TWindow& window, std::string title) {
  window.Title = std::move(title);
  if (window.Frame != nullptr) window.Frame->DrawView();
}

TDirListViewer* TPanels::List(MediumKind kind) const {
  TPanel* p = Get(kind);
  return p != nullptr ? p->ListView() : nullptr;
}

}  // namespace ui
