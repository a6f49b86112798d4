// Deleting the selected files of a panel, and a whole image or archive file.
#include <algorithm>

#include "app/copy/CopyFiles.h"
#include "app/copy/Stopwatch.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "cbmfs/FileOps.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "media/OperationUI.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"
#include "platform/Status.h"
#include "ui/DirListViewer.h"
#include "ui/LeftPanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Strings.h"
#include "ui/WindowUI.h"

using namespace panelops;

namespace {

bool DeletableType(std::uint16_t t) {
  switch (t) {
    case ftype::PcDirectory: case ftype::PcFile: case ftype::Prg: case ftype::Seq:
    case ftype::Usr: case ftype::Del: case ftype::Rel: case ftype::Frozen:
      return true;
    default:
      return false;
  }
}

// Takes the memory file of a listing entry out of the memory buffer; its data goes with it.
void DropMemoryFile(const TDirEntry& entry) {
  TMemFile* target = FindMemFile(entry);
  for (std::unique_ptr<TMemFile>* link = &MemoryFiles(); *link; link = &(*link)->Next) {
    if (link->get() == target) {
      *link = std::move((*link)->Next);
      return;
    }
  }
}

void DeleteOne(const MediumRef& medium, TDirEntry& e, bool& stays) {
  stays = false;
  switch (medium.kind) {
    case MediumKind::Drive: DeleteFile(e, DriveMedium(medium.unit, medium.flags)); break;
    case MediumKind::Image: DeleteFile(e, ImageMedium(medium.path)); break;
    case MediumKind::Tape: DeleteFromT64(e, medium.path); break;
    case MediumKind::PcFolder:
      DeletePCFile(medium.path, e);
      // ".." is never deleted; that needs no message.
      if (GetStatus() == status::DeleteParent) {
        SetStatus(status::Ok);
        stays = true;
      }
      break;
    case MediumKind::Memory: DropMemoryFile(e); break;
    default: break;
  }
}

// Deleting a file of an archive moves the slots behind it up by one; the entries still listed
// follow, so a later rename, retype or copy finds its own file.
void CloseSlotGap(ui::TDirListViewer& list, std::uint16_t removedSlot) {
  for (auto& entry : list.Directory->Entries) {
    if (entry->DirIndex > removedSlot) --entry->DirIndex;
  }
}

}  // namespace

OperationTime DeleteFiles(ui::TPanels& panels, MediumKind kind) {
  ui::TDirListViewer* list = Selection(panels, kind);
  if (list == nullptr) return {};
  ui::TPanel* panel = panels.Get(kind);
  std::string subject = ui::MainString(opstext::SeveralFiles);
  if (list->MarkedCount() == 1) {
    const TDirEntry* e = list->FirstMarked();
    if (!DeletableType(e->FileType)) {
      Error(opstext::CannotDelete, {TypeName(e->FileType, true)});
      return {};
    }
    subject = ui::ShownName(*e);
  }
  if (!Confirm(tv::FormatStr(ui::MainString(opstext::DeleteQuestion), {subject}))) return {};

  const MediumRef medium = PanelMedium(panels, kind);
  SetStatus(status::Ok);
  ui::FlushKey();
  const Stopwatch stopwatch;
  bool folderDeleted = false;
  std::string failed;
  for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked()) {
    std::unique_ptr<NoticeScope> notice;
    if (kind != MediumKind::Memory) {
      notice = std::make_unique<NoticeScope>(opstext::DeleteQuestion, opstext::FileWord,
                                             opstext::Deleting, ui::ShownName(*e));
    }
    if (e->Flags & eflag::Locked) {
      Error(opstext::CannotDelete, {ui::MainString(opstext::FileLocked)});
      continue;  // the file stays, the others go
    }
    bool stays = false;
    DeleteOne(medium, *e, stays);
    if (GetStatus() != status::Ok) {
      failed = ui::ShownName(*e);
      break;
    }
    if (stays) continue;
    if (e->FileType == ftype::PcDirectory) folderDeleted = true;
    const std::uint16_t slot = e->DirIndex;
    list->RemoveEntry(e);
    if (kind == MediumKind::Tape) CloseSlotGap(*list, slot);
  }
  const OperationTime took = stopwatch.Hundredths();
  ReportStatus(failed);
  // What is left of the selection is no longer wanted.
  list->UnmarkAll();
  list->DrawView();
  panel->UpdateInfoLine();
  if (kind == MediumKind::PcFolder && folderDeleted) {
    if (auto* pc = dynamic_cast<ui::TPCPanel*>(panel)) ui::Broadcast(2904, &pc->Path);
  }
  return took;
}

OperationTime DeleteContainer(ui::TPanels& panels, MediumKind kind) {
  if (!ContainerFocused(panels, kind)) return {};
  ui::TImagePanel* panel = ImagePanel(panels, kind);
  const std::string name = panel->FocusedName();
  if (!Confirm(tv::FormatStr(ui::MainString(opstext::DeleteQuestion),
                             {MediumLabel(panels, kind)})))
    return {};
  const Stopwatch stopwatch;
  SetStatus(status::Ok);
  const int dosError = platform::EraseFile(panel->ContainerPath());
  if (dosError != 0) {
    SetStatus(dosError == platform::dos::AccessDenied
                  ? (kind == MediumKind::Image ? status::WriteProtected : status::T64ReadOnly)
                  : status::WriteError);
  }
  ReportStatus("");
  const OperationTime took = stopwatch.Hundredths();
  // The panel puts its cursor where the deleted file stood.
  std::string focusName = name;
  ui::Broadcast(kind == MediumKind::Image ? 2900 : 2901, &focusName);
  return took;
}
