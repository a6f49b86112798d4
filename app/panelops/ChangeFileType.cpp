// New types and lock flags for the selected files of a panel.
#include "app/copy/CopyFiles.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "cbmfs/FileOps.h"
#include "formats/T64Archive.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "ui/ChAttribDialog.h"
#include "ui/DirListViewer.h"
#include "ui/Panel.h"
#include "ui/RunDialog.h"
#include "ui/WindowUI.h"

using namespace panelops;

void ChangeFileType(ui::TPanels& panels, MediumKind kind) {
  ui::TDirListViewer* list = Selection(panels, kind);
  if (list == nullptr) return;
  ui::FlushKey();
  const MediumRef medium = PanelMedium(panels, kind);
  bool changed = false;
  for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked()) {
    if (e->FileType == ftype::Frozen) {
      Error(opstext::FrozenType, {});
      continue;
    }
    auto dialog = std::make_unique<ui::TChAttribDialog>(ui::ShownName(*e), e->FileType, e->Flags);
    if (kind == MediumKind::Tape) dialog->HideLock();  // an archive keeps no lock flag
    if (ui::RunDialog(dialog) == tv::cmCancel) break;
    const std::uint16_t type = dialog->ChosenType();
    const auto flags = static_cast<std::uint8_t>(dialog->Locked() ? eflag::Locked : 0);
    SetStatus(status::Ok);
    switch (kind) {
      case MediumKind::Drive: SetFileType(*e, DriveMedium(medium.unit, medium.flags), type, flags); break;
      case MediumKind::Image: SetFileType(*e, ImageMedium(medium.path), type, flags); break;
      case MediumKind::Tape: SetT64FileType(*e, medium.path, type); break;
      case MediumKind::Memory:
        if (TMemFile* file = FindMemFile(*e)) {
          file->Entry->FileType = type;
          file->Entry->Flags = flags;
        }
        break;
      default: break;
    }
    if (GetStatus() == status::Ok) changed = true;
    ReportStatus(ui::ShownName(*e));
  }
  SetStatus(status::Ok);
  list->UnmarkAll();
  list->DrawView();
  if (changed) RefreshMedium(panels, kind);
}
