// Confirmations, messages and medium labels of the panel commands.
#include "app/panelops/OpsCommon.h"

#include "config/Config.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "ui/DirListViewer.h"
#include "ui/LeftPanels.h"
#include "ui/MessageBox.h"
#include "ui/Strings.h"

namespace panelops {

bool Confirm(const std::string& text) {
  if (Config().ShowDialog == 0) return true;
  return ui::MessageBox(text, {}, ui::mfConfirmation | ui::mfOKCancel) != tv::cmCancel;
}

void Error(std::uint16_t key, const tv::FormatArgs& args) {
  ui::MessageBox(ui::MainString(key), args, ui::mfError | ui::mfOKButton);
}

void ReportStatus(const std::string& prefix) {
  if (GetStatus() != status::Ok) ui::ShowError(GetStatus(), prefix);
  SetStatus(status::Ok);
}

ui::TImagePanel* ImagePanel(const ui::TPanels& panels, MediumKind kind) {
  return dynamic_cast<ui::TImagePanel*>(panels.Get(kind));
}

bool ContainerFocused(const ui::TPanels& panels, MediumKind kind) {
  ui::TImagePanel* p = ImagePanel(panels, kind);
  return p != nullptr && p->ImageFocused();
}

ui::TDirListViewer* Selection(const ui::TPanels& panels, MediumKind kind) {
  if ((kind == MediumKind::Image || kind == MediumKind::Tape) && !ContainerFocused(panels, kind))
    return nullptr;
  ui::TDirListViewer* list = panels.List(kind);
  if (panels.Get(kind) == nullptr || list == nullptr) return nullptr;
  if (list->MarkedCount() == 0) {
    Error(opstext::EmptyListing, {});
    return nullptr;
  }
  return list;
}

std::string MediumLabel(const ui::TPanels& panels, MediumKind kind) {
  if (kind == MediumKind::Drive) {
    ui::TDirListViewer* list = panels.List(kind);
    return list != nullptr ? ui::C64Text(list->Directory->Header) : std::string();
  }
  ui::TImagePanel* p = ImagePanel(panels, kind);
  return ui::MainString(kind == MediumKind::Image ? opstext::ImageWord : opstext::ArchiveWord) + " " +
         (p != nullptr ? p->FocusedName() : std::string());
}

}  // namespace panelops
