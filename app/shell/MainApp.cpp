// The application object: start, menus, status line, help, dispatch and shut-down.
#include "app/shell/MainApp.h"

#include <fstream>

#include "app/shell/Commands.h"
#include "app/shell/Duration.h"
#include "app/shell/HintStatusLine.h"
#include "app/shell/LanguageDialog.h"
#include "app/shell/MenuLoader.h"
#include "platform/Status.h"
#include "bus/Bus.h"
#include "config/Detection.h"
#include "media/OperationUI.h"
#include "model/MemFile.h"
#include "platform/FreeMemory.h"
#include "platform/ProgramDir.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/HelpFile.h"
#include "tv/HelpViewer.h"
#include "tv/Menu.h"
#include "tv/StatusLine.h"
#include "tv/Window.h"
#include "ui/AppResources.h"
#include "ui/HardwareInfoBox.h"
#include "ui/MessageBox.h"

namespace shell {

TMainApp* TMainApp::Instance = nullptr;

namespace {
// The panel commands InitMenuBar enables; each panel disables its range when it closes.
constexpr std::uint16_t kPanelRanges[][2] = {
    {100, 110}, {120, 137}, {140, 160}, {170, 186}, {190, 200}};
}  // namespace

TMainApp::TMainApp(std::unique_ptr<tv::TBackend> backend, TConfig& config,
                   std::unique_ptr<tv::TResourceFile> resources)
    : tv::TApplication(std::move(backend)), config_(config), resources_(std::move(resources)) {
  Instance = this;
  ui::SetAppResources(resources_.get());
  strings_ = resources_->GetStrings("Strings");
  MemoryFiles().reset();
  // A new directory from the settings goes to the panels as a broadcast.
  config_.OnPathChanged = [this](MediumKind kind) {
    std::uint16_t broadcast = 0;
    switch (kind) {
      case MediumKind::Image: broadcast = cmImagesChanged; break;
      case MediumKind::Tape: broadcast = cmTapesChanged; break;
      case MediumKind::PcFolder: broadcast = cmPcChanged; break;
      default: return;
    }
    tv::TView* target = TopModal != nullptr ? TopModal : this;
    tv::Message(target, tv::evBroadcast, broadcast, &config_);
  };
  RegisterShellCommands();
  RegisterPanelCommands();
  RegisterViewCommands();
  RegisterFileCommands();
  RegisterDiskCommands();
  RegisterDirectoryCommands();
  InitViews();
  ApplyScreenMode();
  // A port or cable chosen in the configuration dialog is selected on the bus at once.
  config_.OnPortSelected = [](int port, int cable) {
    BusInit(BusPortArgument(port), static_cast<std::uint8_t>(cable));
  };
  // The panel commands wait for their panels: each panel enables its own range as it opens.
  tv::TCommandSet panelCommands;
  panelCommands.EnableRange(100, 200);
  DisableCommands(panelCommands);
  windowUI_ = std::make_unique<ui::TWindowUI>();
  InstallUI(windowUI_.get());
  AskLanguageIfNeeded();
  RebuildMenuBar();
  if (config_.StartFlags & startflag::Windows)
    ui::MessageBox(String(1174), {}, ui::mfInformation | ui::mfOKButton);
  LastOperationTime = 0;
}

TMainApp::~TMainApp() {
  Done();
  if (Instance == this) Instance = nullptr;
}

void TMainApp::Done() {
  if (done_) return;
  done_ = true;
  closingText_ = String(1180);
  config_.Save();
  config_.OnPathChanged = nullptr;
  config_.OnPortSelected = nullptr;
  for (MediumKind kind : kPanelKinds) {
    tv::TWindow* w = Panel(kind);
    if (w != nullptr && DeskTop != nullptr && DeskTop->IndexOf(w) >= 0) DeskTop->Destroy(w);
  }
  InstallUI(nullptr);
}

std::string TMainApp::String(std::uint16_t key) const {
  return strings_ ? strings_->Get(key) : std::string();
}

void TMainApp::AskLanguageIfNeeded() {
  if (config_.LanguageState() != 2) return;
  if (AskLanguage() == tv::cmOK) {
    SwitchResources(platform::JoinPath(config_.ProgramDir, "kelptond.res"),
                    platform::JoinPath(config_.ProgramDir, "kelptond.hlp"));
  }
  RebuildStatusLine();
}

void TMainApp::SwitchResources(const std::string& resFile, const std::string& helpFile) {
  auto next = tv::TResourceFile::Open(resFile);
  if (!next) return;  // the German file vanished since start-up: stay with English
  config_.ResFile = resFile;
  config_.HelpFile = helpFile;
  resources_ = std::move(next);
  ui::SetAppResources(resources_.get());
  strings_ = resources_->GetStrings("Strings");
}

std::unique_ptr<tv::TStatusLine> TMainApp::InitStatusLine(tv::TRect r) {
  r.A.Y = r.B.Y - 1;
  return BuildStatusLine(r, resources_.get(), config_.DriveType);
}

void TMainApp::RebuildStatusLine() {
  if (StatusLine != nullptr) Destroy(StatusLine);
  tv::TRect r = GetExtent();
  r.A.Y = r.B.Y - 1;
  StatusLine = Insert(BuildStatusLine(r, resources_.get(), config_.DriveType));
  StatusLine->DrawView();
}

std::unique_ptr<tv::TMenuBar> TMainApp::InitMenuBar(tv::TRect r) {
  for (const auto& range : kPanelRanges) {
    tv::TCommandSet set;
    set.EnableRange(range[0], range[1]);
    EnableCommands(set);
  }
  r.B.Y = r.A.Y + 1;
  return LoadMenuBar(1541);
}

std::unique_ptr<tv::TMenuBar> TMainApp::LoadMenuBar(std::uint16_t driveType) {
  tv::TRect r = GetExtent();
  r.B.Y = r.A.Y + 1;
  std::unique_ptr<tv::TMenu> menu = LoadMainMenu(*resources_, driveType, config_.KeyBindings.get());
  if (!menu) menu = std::make_unique<tv::TMenu>();
  return std::make_unique<tv::TMenuBar>(r, std::move(menu));
}

void TMainApp::RebuildMenuBar() {
  // Nothing may keep a pointer into the old bar: it is gone after this.
  if (MenuBar != nullptr) Destroy(MenuBar);
  MenuBar = Insert(LoadMenuBar(config_.DriveType));
  MenuBar->DrawView();
}

void TMainApp::WriteShellMsg() {
  std::string text = String(1141);
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void TMainApp::GetEvent(tv::TEvent& event) {
  tv::TApplication::GetEvent(event);
  if (event.What == tv::evCommand && event.Message.Command == tv::cmHelp && !HelpInUse) {
    HelpInUse = true;
    ShowHelp();
    ClearEvent(event);
    HelpInUse = false;
  }
}

void TMainApp::ShowHelp() {
  // The C64 font is drawn by the cells themselves, so help needs no font switch here; the
  // viewer keeps C64FontActive for its own drawing.
  std::ifstream probe(config_.HelpFile, std::ios::binary);
  if (!probe) {
    ui::MessageBox(String(1136), {}, ui::mfError | ui::mfOKButton);
    return;
  }
  probe.close();
  std::unique_ptr<tv::THelpFile> file = tv::THelpFile::Open(config_.HelpFile);
  if (!file) {
    ui::MessageBox(String(1136), {}, ui::mfInformation | ui::mfOKButton);
    return;
  }
  auto window = std::make_unique<tv::THelpWindow>(file.get(), GetHelpCtx());
  if (window->Valid(tv::cmValid)) ExecView(window);
}

void TMainApp::RegisterCommand(std::uint16_t command, CommandHandler handler) {
  commands_[command] = std::move(handler);
}

bool TMainApp::Dispatch(std::uint16_t command) {
  auto it = commands_.find(command);
  if (it == commands_.end() || !it->second) return false;
  it->second();
  return true;
}

void TMainApp::RegisterShellCommands() {
  RegisterCommand(cmAbout, [this] {
    if (auto about = resources_->GetDialog("AboutBox")) {
      std::unique_ptr<tv::TView> view = std::move(about);
      ExecuteDialog(std::move(view));
    }
  });
  RegisterCommand(cmLastOperationTime, [this] {
    ui::MessageBox(String(1163) + "\r\r\x03" + FormatDuration(LastOperationTime), {},
                   ui::mfInformation | ui::mfOKButton);
  });
  RegisterCommand(cmDosShell, [this] { DosShell(); });
  RegisterCommand(cmHardwareInfo, [this] {
    HardwareSettings settings;
    settings.port = config_.Port;
    settings.cable = config_.Cable;
    settings.oldRoutines = config_.OldRoutines != 0;
    settings.delay = config_.Delay;
    settings.vlbDelay = config_.VLBDelay;
    settings.freeHeap = static_cast<std::int64_t>(platform::FreeHeap());
    // Probing a unit nobody answers at takes a moment: the status line names the unit.
    auto* line = dynamic_cast<THintStatusLine*>(StatusLine);
    auto lines = HardwareInfoLines(config_.PortUsable, settings, [&](int unit) {
      if (line != nullptr) line->ShowWork(" " + String(1171) + std::to_string(unit) + "    ");
    });
    if (line != nullptr) line->ShowWork("");
    ui::ShowHardwareInfoBox(lines);
  });
}

void TMainApp::HandleEvent(tv::TEvent& event) {
  const bool wasCommand = event.What == tv::evCommand;
  const std::uint16_t command = wasCommand ? event.Message.Command : 0;
  if (wasCommand && command == tv::cmQuit && MemoryFiles()) {
    std::uint16_t answer = ui::MessageBox(String(1212), {},
                                          ui::mfInformation | ui::mfYesButton | ui::mfNoButton);
    if (answer != tv::cmYes) ClearEvent(event);
  }
  tv::TApplication::HandleEvent(event);
  if (event.What == tv::evCommand && Dispatch(event.Message.Command)) ClearEvent(event);
  if (wasCommand && !IsMarkCommand(command)) RebuildMenuBar();
  SetStatus(status::Ok);
}

}  // namespace shell
