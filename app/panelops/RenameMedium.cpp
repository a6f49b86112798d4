// New names for a medium: the disk in the drive, or an image or archive file and the disk or
// tape name inside it.
#include "app/copy/CopyFiles.h"
#include "app/copy/Stopwatch.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "cbmfs/DiskHeader.h"
#include "formats/T64Archive.h"
#include "platform/HostFile.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "ui/DirListViewer.h"
#include "ui/Panel.h"
#include "ui/RenMediaDialog.h"
#include "ui/RunDialog.h"
#include "ui/WindowUI.h"

using namespace panelops;

namespace {
constexpr std::size_t kExtensionLength = 4;  // ".d64", ".t64"
}

OperationTime RenameMedium(ui::TPanels& panels, MediumKind kind) {
  const bool container = kind == MediumKind::Image || kind == MediumKind::Tape;
  if (container && !ContainerFocused(panels, kind)) return {};
  ui::TDirListViewer* list = panels.List(kind);
  if (list == nullptr) return {};
  ui::TImagePanel* images = container ? ImagePanel(panels, kind) : nullptr;
  std::string fileName = container ? images->FocusedName() : "#";
  std::string extension;
  if (container && fileName.size() > kExtensionLength) {
    extension = fileName.substr(fileName.size() - kExtensionLength);
    fileName.resize(fileName.size() - kExtensionLength);
  }
  std::string header = list->Directory->Header;
  if (kind == MediumKind::Tape) {
    while (!header.empty() && header.back() == ' ') header.pop_back();
  }

  auto dialog = std::make_unique<ui::TRenMediaDialog>(kind, fileName, header);
  if (ui::RunDialog(dialog) != tv::cmOK) return {};
  ui::FlushKey();
  const Stopwatch stopwatch;
  SetStatus(status::Ok);
  const MediumRef medium = PanelMedium(panels, kind);
  std::string containerName = container ? images->FocusedName() : std::string();
  if (container) {
    const std::string newFile = dialog->NewFileName() + extension;
    if (!dialog->NewFileName().empty() && newFile != containerName) {
      if (!platform::FileExists(images->Path + newFile)) {
        if (platform::RenameFile(images->Path + containerName, images->Path + newFile) != 0) {
          Error(opstext::CannotRename, {});
          return {};
        }
        containerName = newFile;
      } else {
        Error(opstext::NameTaken, {newFile});
      }
    }
  }
  const std::string newHeader = dialog->NewMediumName();
  if (newHeader != header) {
    switch (kind) {
      case MediumKind::Drive: RenameDisk(DriveMedium(medium.unit, medium.flags), newHeader); break;
      case MediumKind::Image: RenameDisk(ImageMedium(images->Path + containerName), newHeader); break;
      case MediumKind::Tape: RenameTape(images->Path + containerName, newHeader); break;
      default: break;
    }
  }
  ReportStatus("");
  const OperationTime took = stopwatch.Hundredths();
  if (kind == MediumKind::Drive) {
    ui::Broadcast(2600, nullptr);
  } else {
    // The panel lists its folder again with the cursor on the container under its new name.
    ui::Broadcast(kind == MediumKind::Image ? 2900 : 2901, &containerName);
  }
  return took;
}
