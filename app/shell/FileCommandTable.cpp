// The panel commands that change files or the medium of one panel, by command number.
#include <array>

#include "app/panelops/PanelOps.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"

namespace shell {

namespace {

using PanelOp = void (*)(ui::TPanels&, MediumKind);

struct FileCommand {
  std::uint16_t command;
  PanelOp operation;
  MediumKind kind;
};

void Wipe(ui::TPanels& panels, MediumKind) { WipeSelectedImage(panels); }

constexpr FileCommand kFileCommands[] = {
    {.command = cmPcRename, .operation = RenameFiles, .kind = mkPc},
    {.command = cmPcDelete, .operation = DeleteFiles, .kind = mkPc},
    {.command = cmDriveDelete, .operation = DeleteFiles, .kind = mkDrive},
    {.command = cmDriveRename, .operation = RenameFiles, .kind = mkDrive},
    {.command = cmDriveFileType, .operation = ChangeFileType, .kind = mkDrive},
    {.command = cmDriveUndelete, .operation = OpenUndelete, .kind = mkDrive},
    {.command = cmDriveEditDirectory, .operation = EditDirectory, .kind = mkDrive},
    {.command = cmDriveValidate, .operation = ValidateMedium, .kind = mkDrive},
    {.command = cmDriveRenameDisk, .operation = RenameMedium, .kind = mkDrive},
    {.command = cmImageDelete, .operation = DeleteFiles, .kind = mkImage},
    {.command = cmImageDeleteFile, .operation = DeleteContainer, .kind = mkImage},
    {.command = cmImageRename, .operation = RenameFiles, .kind = mkImage},
    {.command = cmImageRenameImage, .operation = RenameMedium, .kind = mkImage},
    {.command = cmImageValidate, .operation = ValidateMedium, .kind = mkImage},
    {.command = cmImageWipe, .operation = Wipe, .kind = mkImage},
    {.command = cmImageFileType, .operation = ChangeFileType, .kind = mkImage},
    {.command = cmImageUndelete, .operation = OpenUndelete, .kind = mkImage},
    {.command = cmImageEditDirectory, .operation = EditDirectory, .kind = mkImage},
    {.command = cmTapeDeleteFile, .operation = DeleteContainer, .kind = mkTape},
    {.command = cmTapeDelete, .operation = DeleteFiles, .kind = mkTape},
    {.command = cmTapeRenameTape, .operation = RenameMedium, .kind = mkTape},
    {.command = cmTapeRename, .operation = RenameFiles, .kind = mkTape},
    {.command = cmTapeEditDirectory, .operation = EditDirectory, .kind = mkTape},
    {.command = cmTapeFileType, .operation = ChangeFileType, .kind = mkTape},
    {.command = cmTapeValidate, .operation = ValidateMedium, .kind = mkTape},
    {.command = cmMemDelete, .operation = DeleteFiles, .kind = mkMemory},
    {.command = cmMemRename, .operation = RenameFiles, .kind = mkMemory},
    {.command = cmMemFileType, .operation = ChangeFileType, .kind = mkMemory},
};

}  // namespace

void TMainApp::RegisterFileCommands() {
  for (const FileCommand& c : kFileCommands) {
    RegisterCommand(c.command, [this, c] {
      // A key bound to the command may come while its panel is closed.
      if (Panels.Present(c.kind)) c.operation(Panels, c.kind);
    });
  }
}

}  // namespace shell
