// The viewing commands of the five panels.
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "app/view/ViewFile.h"

namespace shell {

namespace {

struct ViewCommand {
  std::uint16_t command;
  int kind;
};

constexpr ViewCommand kViewCommands[] = {
    {105, mkPc}, {126, mkDrive}, {149, mkImage}, {177, mkTape}, {198, mkMemory}};

}  // namespace

void TMainApp::RegisterViewCommands() {
  for (const ViewCommand& c : kViewCommands) {
    RegisterCommand(c.command, [this, c] {
      if (Panels.Present(c.kind)) ViewFile(Panels, c.kind);
    });
  }
}

}  // namespace shell
