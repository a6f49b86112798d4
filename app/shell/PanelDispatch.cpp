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
  MediumKind from;
  MediumKind to;
};

using enum MediumKind;
constexpr std::array<CopyCommand, 20> kCopyCommands = {{
    {cmCopyPcToDrive, PcFolder, Drive},      {cmCopyPcToImage, PcFolder, Image},
    {cmCopyPcToTape, PcFolder, Tape},        {cmCopyPcToMemory, PcFolder, Memory},
    {cmCopyDriveToImage, Drive, Image},      {cmCopyDriveToTape, Drive, Tape},
    {cmCopyDriveToPc, Drive, PcFolder},      {cmCopyDriveToMemory, Drive, Memory},
    {cmCopyImageToDrive, Image, Drive},      {cmCopyImageToTape, Image, Tape},
    {cmCopyImageToPc, Image, PcFolder},      {cmCopyImageToMemory, Image, Memory},
    {cmCopyTapeToDrive, Tape, Drive},        {cmCopyTapeToImage, Tape, Image},
    {cmCopyTapeToPc, Tape, PcFolder},        {cmCopyTapeToMemory, Tape, Memory},
    {cmCopyMemoryToPc, Memory, PcFolder},    {cmCopyMemoryToDrive, Memory, Drive},
    {cmCopyMemoryToImage, Memory, Image},    {cmCopyMemoryToTape, Memory, Tape},
}};

constexpr std::array<std::uint16_t, 10> kMarkCommands = {
    cmPcMarkAll,    cmPcUnmarkAll,    cmDriveMarkAll, cmDriveUnmarkAll, cmImageMarkAll,
    cmImageUnmarkAll, cmTapeMarkAll, cmTapeUnmarkAll, cmMemMarkAll,   cmMemUnmarkAll};

}  // namespace

tv::TWindow* TMainApp::Panel(MediumKind kind) const { return Panels.Get(kind); }

void TMainApp::OpenPanel(MediumKind kind) {
  if (DeskTop == nullptr) return;
  if (Panels.Present(kind)) {
    // Asking for the open drive panel again reads the drive's directory again.
    if (kind == MediumKind::Drive) ui::Broadcast(cmDriveChanged, nullptr);
    return;
  }
  std::unique_ptr<ui::TPanel> panel;
  switch (kind) {
    case MediumKind::Drive:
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
    case MediumKind::Image:
      panel = std::make_unique<ui::TD64Panel>(Panels, config_.PathVirt);
      break;
    case MediumKind::Tape:
      panel = std::make_unique<ui::TT64Panel>(Panels, config_.PathTape);
      break;
    case MediumKind::PcFolder:
      panel = std::make_unique<ui::TPCPanel>(Panels, config_.PathDos);
      break;
    case MediumKind::Memory:
      panel = std::make_unique<ui::TMemoryPanel>(Panels);
      break;
    default: return;
  }
  DeskTop->Insert(std::move(panel));
}

void TMainApp::RegisterPanelCommands() {
  RegisterCommand(cmOpenPcPanel, [this] { OpenPanel(MediumKind::PcFolder); });
  RegisterCommand(cmOpenDrivePanel, [this] { OpenPanel(MediumKind::Drive); });
  RegisterCommand(cmDriveStatus, [this] {
    ui::ShowDriveStatus(config_.Device, "");
    SetStatus(status::Ok);
  });
  RegisterCommand(cmOpenImagePanel, [this] { OpenPanel(MediumKind::Image); });
  RegisterCommand(cmOpenTapePanel, [this] { OpenPanel(MediumKind::Tape); });
  RegisterCommand(cmOpenMemoryPanel, [this] { OpenPanel(MediumKind::Memory); });
  for (const CopyCommand& c : kCopyCommands) {
    RegisterCommand(c.command, [this, c] {
      // A copy needs both of its panels; a key bound to it may come while one is closed.
      if (Panels.Present(c.from) && Panels.Present(c.to)) {
        KeepTime(CopyFiles(Panels, c.from, c.to));
      }
    });
  }
  for (std::uint16_t command : kMarkCommands) {
    RegisterCommand(command, [this, command] { ui::HandleMarkCommand(Panels, command); });
  }
}

}  // namespace shell
