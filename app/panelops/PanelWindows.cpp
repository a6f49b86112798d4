// Opening the undelete window and the directory editor over a panel's medium.
#include "app/copy/CopyFiles.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "config/Config.h"
#include "platform/Status.h"
#include "ui/MessageBox.h"
#include "ui/PanelCommands.h"
#include "ui/RunDialog.h"

using namespace panelops;

namespace {

PanelWindowMaker& UndeleteMaker() {
  static PanelWindowMaker maker;
  return maker;
}

PanelWindowMaker& EditorMaker() {
  static PanelWindowMaker maker;
  return maker;
}

void Open(const PanelWindowMaker& maker, ui::TPanels& panels, MediumKind kind, std::uint16_t driveMode) {
  if (!maker) return;
  if ((kind == MediumKind::Image || kind == MediumKind::Tape) && !ContainerFocused(panels, kind)) return;
  const MediumRef medium = PanelMedium(panels, kind);
  SetStatus(status::Ok);
  std::unique_ptr<tv::TWindow> window =
      kind == MediumKind::Drive ? maker(kind, medium.unit, driveMode, "") : maker(kind, 0, 0, medium.path);
  if (GetStatus() != status::Ok || !window) {
    ReportStatus("");
  } else {
    ui::RunDialog(window);
  }
  window.reset();
  SetStatus(status::Ok);
  RefreshMedium(panels, kind);
}

void UpdateAvailability() {
  ui::SetPanelWindowsAvailable(static_cast<bool>(UndeleteMaker()),
                               static_cast<bool>(EditorMaker()));
}

}  // namespace

void InstallUndeleteWindow(PanelWindowMaker maker) {
  UndeleteMaker() = std::move(maker);
  UpdateAvailability();
}

void InstallDirectoryEditor(PanelWindowMaker maker) {
  EditorMaker() = std::move(maker);
  UpdateAvailability();
}

void OpenUndelete(ui::TPanels& panels, MediumKind kind) {
  Open(UndeleteMaker(), panels, kind, PanelMedium(panels, MediumKind::Drive).flags);
}

void EditDirectory(ui::TPanels& panels, MediumKind kind) {
  Open(EditorMaker(), panels, kind, Config().Speed);
}
