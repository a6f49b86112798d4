// The viewing and exporting commands of the five panels.
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "app/view/ExportFiles.h"
#include "app/view/ViewFile.h"

namespace shell {

namespace {

struct ViewCommand {
  std::uint16_t view;
  std::uint16_t exportFiles;
  MediumKind kind;
};

constexpr ViewCommand kViewCommands[] = {{cmPcView, cmPcExport, MediumKind::PcFolder},
                                         {cmDriveView, cmDriveExport, MediumKind::Drive},
                                         {cmImageView, cmImageExport, MediumKind::Image},
                                         {cmTapeView, cmTapeExport, MediumKind::Tape},
                                         {cmMemView, cmMemExport, MediumKind::Memory}};

}  // namespace

void TMainApp::RegisterViewCommands() {
  for (const ViewCommand& c : kViewCommands) {
    RegisterCommand(c.view, [this, c] {
      if (Panels.Present(c.kind)) ViewFile(Panels, c.kind);
    });
    RegisterCommand(c.exportFiles, [this, c] {
      if (Panels.Present(c.kind)) ExportFiles(Panels, c.kind);
    });
  }
}

}  // namespace shell
