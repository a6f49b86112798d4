// The commands that open panels, copy between them and mark their entries.
#include <array>

#include "app/copy/CopyFiles.h"
#include "app/shell/Commands.h"
#include "app/shell/MainApp.h"
#include "platform/Status.h"
#include "tv/Desktop.h"
#include "ui/DriveStatusBox.h"
#include "ui/ImagePanels.h"
#include "ui/LeftPanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"

namespace shell {

namespace {

struct CopyCommand {
  std::uint16_t command;
  int from;
  int to;
};

constexpr std::array<CopyCommand, 20> kCopyCommands = {{
    {100, 4, 1}, {101, 4, 2}, {102, 4, 3}, {106, 4, 7},
    {120, 1, 2}, {122, 1, 3}, {123, 1, 4}, {127, 1, 7},
    {140, 2, 1}, {142, 2, 3}, {143, 2, 4}, {150, 2, 7},
    {170, 3, 1}, {171, 3, 2}, {172, 3, 4}, {178, 3, 7},
    {190, 7, 4}, {191, 7, 1}, {192, 7, 2}, {193, 7, 3},
}};

constexpr std::array<std::uint16_t, 10> kMarkCommands = {108, 109, 131, 132, 156,
                                                         157, 181, 182, 194, 195};

}  // namespace

tv::TWindow* TMainApp::Panel(int kind) const { return Panels.Get(kind); }

void TMainApp::OpenPanel(int kind) {
  if (DeskTop == nullptr) return;
  if (Panels.Present(kind)) {
    // Asking for the open drive panel again reads the drive's directory again.
    if (kind == mkDrive) ui::Broadcast(cmDriveChanged, nullptr);
    return;
  }
  std::unique_ptr<ui::TPanel> panel;
  switch (kind) {
    case mkDrive:
      SetStatus(status::Ok);
      panel = std::make_unique<ui::TDrivePanel>(Panels, config_.Device, config_.Speed);
      if (GetStatus() != status::Ok) {
        // No drive, or its directory cannot be read: say why and drop the panel.
        const std::uint8_t code = GetStatus();
        panel.reset();
        SetStatus(status::Ok);
        // A directory the drive could not give is explained by the drive's own reply.
        if (code == status::DosDirectoryError) {
          ui::ShowDriveStatus(config_.Device, "");
        } else {
          ui::ShowError(code, "");
        }
        return;
      }
      break;
    case mkImage: panel = std::make_unique<ui::TD64Panel>(Panels, config_.PathVirt); break;
    case mkTape: panel = std::make_unique<ui::TT64Panel>(Panels, config_.PathTape); break;
    case mkPc: panel = std::make_unique<ui::TPCPanel>(Panels, config_.PathDos); break;
    case mkMemory: panel = std::make_unique<ui::TMemoryPanel>(Panels); break;
    default: return;
  }
  DeskTop->Insert(std::move(panel));
}

void TMainApp::RegisterPanelCommands() {
  RegisterCommand(cmOpenPcPanel, [this] { OpenPanel(mkPc); });
  RegisterCommand(cmOpenDrivePanel, [this] { OpenPanel(mkDrive); });
  RegisterCommand(cmDriveStatus, [this] {
    ui::ShowDriveStatus(config_.Device, "");
    SetStatus(status::Ok);
  });
  RegisterCommand(cmOpenImagePanel, [this] { OpenPanel(mkImage); });
  RegisterCommand(cmOpenTapePanel, [this] { OpenPanel(mkTape); });
  RegisterCommand(cmOpenMemoryPanel, [this] { OpenPanel(mkMemory); });
  for (const CopyCommand& c : kCopyCommands) {
    RegisterCommand(c.command, [this, c] {
      // A copy needs both of its panels; a key bound to it may come while one is closed.
      if (Panels.Present(c.from) && Panels.Present(c.to)) CopyFiles(Panels, c.from, c.to);
    });
  }
  for (std::uint16_t command : kMarkCommands) {
    RegisterCommand(command, [this, command] { ui::HandleMarkCommand(Panels, command); });
  }
}

}  // namespace shell
