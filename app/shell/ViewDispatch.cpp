// The viewing commands of the five panels.
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "app/view/ViewFile.h"

namespace shell {

namespace {

struct ViewCommand {
  std::uint16_t command;
  MediumKind kind;
};

constexpr ViewCommand kViewCommands[] = {{cmPcView, MediumKind::PcFolder},
                                         {cmDriveView, MediumKind::Drive},
                                         {cmImageView, MediumKind::Image},
                                         {cmTapeView, MediumKind::Tape},
                                         {cmMemView, MediumKind::Memory}};

}  // namespace

void TMainApp::RegisterViewCommands() {
  for (const ViewCommand& c : kViewCommands) {
    RegisterCommand(c.command, [this, c] {
      if (Panels.Present(c.kind)) ViewFile(Panels, c.kind);
    });
  }
}

}  // namespace shell
