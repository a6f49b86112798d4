// The undelete window and the directory editor behind their panel commands, and the commands
// over directories and the file list catalogue.
#include "app/catalogue/CatalogueCommands.h"
#include "app/panelops/PanelOps.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "platform/Status.h"
#include "ui/DirEditDialog.h"
#include "ui/UndeleteDialog.h"

namespace shell {

namespace {

// The medium a panel window works on, from what the panel commands hand over.
MediumRef WindowMedium(MediumKind kind, std::uint8_t unit, std::uint16_t mode,
                       const std::string& path) {
  if (kind == MediumKind::Drive) return DriveMedium(unit, mode);
  MediumRef medium = ImageMedium(path);
  medium.kind = kind;
  return medium;
}

// A window over the panel's medium; none (and a status) when the medium cannot be read.
template <class Window>
PanelWindowMaker MakerOf() {
  return [](MediumKind kind, std::uint8_t unit, std::uint16_t mode,
            const std::string& path) -> std::unique_ptr<tv::TWindow> {
    auto window = std::make_unique<Window>(WindowMedium(kind, unit, mode, path));
    if (window->List == nullptr) {
      SetStatusIfClear(status::CannotOpenMedium);
      return nullptr;
    }
    return window;
  };
}

}  // namespace

void TMainApp::RegisterDirectoryCommands() {
  // Installed before any panel opens, so the panels enable the commands.
  InstallUndeleteWindow(MakerOf<ui::TUndeleteDialog>());
  InstallDirectoryEditor(MakerOf<ui::TDirEditDialog>());

  using enum MediumKind;
  RegisterCommand(cmBrowsePcDir, [] { catalogue::BrowsePcDir(); });
  RegisterCommand(cmChangePcDir, [] { catalogue::ChangeMediaDir(PcFolder); });
  RegisterCommand(cmChangeImageDir, [] { catalogue::ChangeMediaDir(Image); });
  RegisterCommand(cmChangeTapeDir, [] { catalogue::ChangeMediaDir(Tape); });
  RegisterCommand(cmCreatePcDir, [this] { catalogue::CreatePcDir(Panels); });
  RegisterCommand(cmShowList, [] { catalogue::ShowListFile(); });
  RegisterCommand(cmChooseList, [] { catalogue::ChooseListFile(); });
  struct ListCommand {
    std::uint16_t command;
    MediumKind kind;
    bool medium;
  };
  static constexpr ListCommand kListCommands[] = {
      {cmPcAddToList, PcFolder, false},  {cmDriveAddToList, Drive, false},
      {cmDriveAddMedium, Drive, true},   {cmImageAddToList, Image, false},
      {cmImageAddMedium, Image, true},   {cmTapeAddToList, Tape, false},
      {cmTapeAddMedium, Tape, true},
  };
  for (const ListCommand& c : kListCommands) {
    RegisterCommand(c.command, [this, c] {
      // A key bound to the command may come while its panel is closed.
      if (!Panels.Present(c.kind)) return;
      if (c.medium) {
        catalogue::AddMediumToList(Panels, c.kind);
      } else {
        catalogue::AddFilesToList(Panels, c.kind);
      }
    });
  }
}

}  // namespace shell
