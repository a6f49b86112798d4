// Renaming the selected files of a panel, one rename box per file.
#include "app/copy/CopyFiles.h"
#include "app/copy/Stopwatch.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "bus/Bus.h"
#include "cbmfs/FileOps.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "media/DosCommand.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "model/Names.h"
#include "platform/Critical.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "ui/DirListViewer.h"
#include "ui/DriveStatusBox.h"
#include "ui/LeftPanels.h"
#include "ui/Panel.h"
#include "ui/RenFileDialog.h"
#include "ui/WindowUI.h"

using namespace panelops;

namespace {

// Host names for plain PC files and folders; C64 names everywhere else (containers too).
bool HostName(MediumKind kind, const TDirEntry& e) {
  return kind == MediumKind::PcFolder &&
         (e.FileType == ftype::PcDirectory || e.FileType == ftype::PcFile);
}

// The name an entry shows after a rename to `typed`.
std::string StoredName(MediumKind kind, const TDirEntry& e, const std::string& typed) {
  if (kind == MediumKind::Image && IsGeosEntry(e)) return typed;
  if (kind == MediumKind::Image || kind == MediumKind::Tape) return UpperName(typed);
  return typed;
}

// Another file of the listing already has the name: an image or archive keeps one name per
// file (a drive refuses it itself, the PC folder checks in RenamePCFile).
bool NameTaken(ui::TDirListViewer& list, const TDirEntry& e, const std::string& name) {
  for (const auto& other : list.Directory->Entries)
    if (other.get() != &e && other->Name == name) return true;
  return false;
}

// The drive renames its own file; what it says about it comes from its error channel.
void RenameOnDrive(const MediumRef& drive, const TDirEntry& e, const std::string& newName) {
  std::string answer;
  {
    platform::TransferCritical critical;
    SendDosCommand(drive.unit, "R:" + newName + "=" + e.Name);
    if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
    if (GetStatus() == status::Ok) BusReadStatus(drive.unit, answer);
    if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  }
  if (GetStatus() == status::Ok && DosErrorNumber(answer) >= 20)
    ui::ShowDriveStatus(drive.unit, answer);
}

void RenameInMemory(const TDirEntry& e, const std::string& newName) {
  TMemFile* file = FindMemFile(e);
  if (file == nullptr) return;
  file->Entry->Name = newName;
  // A GEOS file in CVT form carries its name inside, padded with shifted blanks.
  if (IsCvtData(file->Data.get())) {
    for (std::size_t i = 0; i < 16; ++i) {
      file->Data->Data[cvt::kName + i] =
          i < newName.size() ? static_cast<std::uint8_t>(newName[i]) : 0xA0;
    }
  }
}

}  // namespace

OperationTime RenameFiles(ui::TPanels& panels, MediumKind kind) {
  ui::TDirListViewer* list = Selection(panels, kind);
  if (list == nullptr) return {};
  ui::TPanel* panel = panels.Get(kind);
  const MediumRef medium = PanelMedium(panels, kind);
  ui::FlushKey();
  OperationTime took;  // of the last rename
  bool folderRenamed = false;
  bool renamed = false;
  for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked()) {
    // Places and the way up have no name of their own to change.
    if (e->FileType == ftype::PcDrive || e->Name == "..") {
      Error(opstext::CannotRenameType, {TypeName(e->FileType, true)});
      continue;
    }
    std::string typed;
    const std::uint16_t answer = ui::RunRenFileDialog(e->Name, HostName(kind, *e), typed);
    if (answer == tv::cmCancel) break;
    if (answer != tv::cmYes || typed.empty() || typed == e->Name) continue;
    const Stopwatch stopwatch;
    SetStatus(status::Ok);
    const std::string stored = StoredName(kind, *e, typed);
    switch (kind) {
      case MediumKind::Drive:
        RenameOnDrive(medium, *e, typed);
        break;
      case MediumKind::Image:
        if (NameTaken(*list, *e, stored)) SetStatus(status::FileExists);
        else RenameFile(*e, medium.path, typed);
        break;
      case MediumKind::Tape:
        if (NameTaken(*list, *e, stored)) SetStatus(status::FileExists);
        else RenameInT64(*e, typed, medium.path);
        break;
      case MediumKind::PcFolder:
        RenamePCFile(medium.path, *e, typed);
        break;
      case MediumKind::Memory:
        if (NameTaken(*list, *e, stored)) SetStatus(status::FileExists);
        else RenameInMemory(*e, typed);
        break;
      default:
        break;
    }
    took = stopwatch.Hundredths();
    if (GetStatus() == status::Ok) {
      renamed = true;
      if (e->FileType == ftype::PcDirectory) folderRenamed = true;
      if (kind != MediumKind::Drive) e->Name = stored;
    }
    ReportStatus(ui::ShownName(*e));
  }
  SetStatus(status::Ok);
  list->UnmarkAll();
  list->DrawView();
  panel->UpdateInfoLine();
  if (!renamed) return took;
  switch (kind) {
    case MediumKind::Drive: RefreshMedium(panels, kind); break;  // shows the drive's new names
    case MediumKind::PcFolder:
      if (folderRenamed) {
        if (auto* pc = dynamic_cast<ui::TPCPanel*>(panel)) ui::Broadcast(2904, &pc->Path);
      }
      break;
    case MediumKind::Memory: RefreshMedium(panels, kind); break;
    default: break;
  }
  return took;
}
