// The panel commands that change files or the medium of one panel, by command number.
#include "app/panelops/PanelOps.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"

namespace shell {

namespace {

// Each operation returns the time of its work for the "time of last operation" box.
using PanelOp = OperationTime (*)(ui::TPanels&, MediumKind);

struct FileCommand {
  std::uint16_t command;
  PanelOp operation;
  MediumKind kind;
};

OperationTime Wipe(ui::TPanels& panels, MediumKind) { return WipeSelectedImage(panels); }

// The commands that only open a window or change a type leave the last time as it was.
template <void (*Operation)(ui::TPanels&, MediumKind)>
OperationTime Untimed(ui::TPanels& panels, MediumKind kind) {
  Operation(panels, kind);
  return std::nullopt;
}

constexpr FileCommand kFileCommands[] = {
    {.command = cmPcRename, .operation = RenameFiles, .kind = MediumKind::PcFolder},
    {.command = cmPcDelete, .operation = DeleteFiles, .kind = MediumKind::PcFolder},
    {.command = cmDriveDelete, .operation = DeleteFiles, .kind = MediumKind::Drive},
    {.command = cmDriveRename, .operation = RenameFiles, .kind = MediumKind::Drive},
    {.command = cmDriveFileType, .operation = Untimed<ChangeFileType>, .kind = MediumKind::Drive},
    {.command = cmDriveUndelete, .operation = Untimed<OpenUndelete>, .kind = MediumKind::Drive},
    {.command = cmDriveEditDirectory, .operation = Untimed<EditDirectory>, .kind = MediumKind::Drive},
    {.command = cmDriveValidate, .operation = ValidateMedium, .kind = MediumKind::Drive},
    {.command = cmDriveRenameDisk, .operation = RenameMedium, .kind = MediumKind::Drive},
    {.command = cmImageDelete, .operation = DeleteFiles, .kind = MediumKind::Image},
    {.command = cmImageDeleteFile, .operation = DeleteContainer, .kind = MediumKind::Image},
    {.command = cmImageRename, .operation = RenameFiles, .kind = MediumKind::Image},
    {.command = cmImageRenameImage, .operation = RenameMedium, .kind = MediumKind::Image},
    {.command = cmImageValidate, .operation = ValidateMedium, .kind = MediumKind::Image},
    {.command = cmImageWipe, .operation = Wipe, .kind = MediumKind::Image},
    {.command = cmImageFileType, .operation = Untimed<ChangeFileType>, .kind = MediumKind::Image},
    {.command = cmImageUndelete, .operation = Untimed<OpenUndelete>, .kind = MediumKind::Image},
    {.command = cmImageEditDirectory, .operation = Untimed<EditDirectory>, .kind = MediumKind::Image},
    {.command = cmTapeDeleteFile, .operation = DeleteContainer, .kind = MediumKind::Tape},
    {.command = cmTapeDelete, .operation = DeleteFiles, .kind = MediumKind::Tape},
    {.command = cmTapeRenameTape, .operation = RenameMedium, .kind = MediumKind::Tape},
    {.command = cmTapeRename, .operation = RenameFiles, .kind = MediumKind::Tape},
    {.command = cmTapeEditDirectory, .operation = Untimed<EditDirectory>, .kind = MediumKind::Tape},
    {.command = cmTapeFileType, .operation = Untimed<ChangeFileType>, .kind = MediumKind::Tape},
    {.command = cmTapeValidate, .operation = ValidateMedium, .kind = MediumKind::Tape},
    {.command = cmMemDelete, .operation = DeleteFiles, .kind = MediumKind::Memory},
    {.command = cmMemRename, .operation = RenameFiles, .kind = MediumKind::Memory},
    {.command = cmMemFileType, .operation = Untimed<ChangeFileType>, .kind = MediumKind::Memory},
};

}  // namespace

void TMainApp::RegisterFileCommands() {
  for (const FileCommand& c : kFileCommands) {
    RegisterCommand(c.command, [this, c] {
      // A key bound to the command may come while its panel is closed.
      if (Panels.Present(c.kind)) KeepTime(c.operation(Panels, c.kind));
    });
  }
}

}  // namespace shell
