// TMainApp: the program's application object. It shows the menu bar (from the resource file,
// with the user's key bindings), the status line with hints, asks the language on the first
// start with both resource files, shows help on F1 and dispatches every command.
//
// How the rest of the program plugs in:
//   - RegisterCommand(number, handler) adds an operation to the dispatch table; a handled
//     command clears the event. Panels, copy operations and dialogs register theirs at start.
//   - Panels: the registry of the five panels by medium kind (model/Medium.h); every panel
//     enters itself there while it is open. Panel(kind) and PanelPresent(kind) read it.
//   - LastOperationTime: the application keeps the duration a timed operation reports
//     (OperationTime of app/copy/Stopwatch.h) through KeepTime; nothing else sets it.
// The settings are written back and the panels closed by Done(); the closing line is kept in
// ClosingText() for main to print after the screen is restored.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/copy/Stopwatch.h"
#include "config/Config.h"
#include "tv/Program.h"
#include "tv/Resource.h"
#include "ui/PanelRegistry.h"
#include "ui/WindowUI.h"

namespace tv {
class TWindow;
}

namespace shell {

class TMainApp : public tv::TApplication {
 public:
  // `config` has been through the console phase; `resources` is its opened resource file.
  TMainApp(std::unique_ptr<tv::TBackend> backend, TConfig& config,
           std::unique_ptr<tv::TResourceFile> resources);
  ~TMainApp() override;

  // The application object of this process (nullptr before and after).
  static TMainApp* Instance;

  // Shut-down: keeps the closing text, writes the settings, closes the panels. Runs once.
  void Done();
  const std::string& ClosingText() const { return closingText_; }

  void GetEvent(tv::TEvent& event) override;
  void HandleEvent(tv::TEvent& event) override;
  std::unique_ptr<tv::TMenuBar> InitMenuBar(tv::TRect r) override;
  std::unique_ptr<tv::TStatusLine> InitStatusLine(tv::TRect r) override;
  void WriteShellMsg() override;

  // A new menu bar for the drive type, with the key bindings applied.
  std::unique_ptr<tv::TMenuBar> LoadMenuBar(std::uint16_t driveType);
  // Replaces the menu bar by a fresh one for the detected drive type.
  void RebuildMenuBar();
  // Replaces the status line (after the language changed).
  void RebuildStatusLine();

  // The configuration dialog and the side effects of what it changed.
  void Configure();
  // 25 rows, or every row of the terminal (ScreenMode bit 0x100).
  void ApplyScreenMode();

  using CommandHandler = std::function<void()>;
  void RegisterCommand(std::uint16_t command, CommandHandler handler);
  // Runs the handler of a command; false when none is registered.
  bool Dispatch(std::uint16_t command);

  tv::TWindow* Panel(MediumKind kind) const;
  bool PanelPresent(MediumKind kind) const { return Panels.Present(kind); }
  ui::TPanels Panels;

  TConfig& Settings() { return config_; }
  const tv::TResourceFile& Resources() const { return *resources_; }
  // A text of the main "Strings" list.
  std::string String(std::uint16_t key) const;

  // Keeps the duration of an operation that ran; one that ended early leaves the last one.
  void KeepTime(OperationTime took) {
    if (took) LastOperationTime = *took;
  }
  std::uint32_t LastOperationTime = 0;  // hundredths of a second
  bool HelpInUse = false;
  bool C64FontActive = false;

 private:
  void RegisterShellCommands();
  void RegisterPanelCommands();
  void RegisterViewCommands();
  void RegisterFileCommands();
  void RegisterDiskCommands();
  void RegisterDirectoryCommands();
  // Opens the panel of `kind` unless it is open.
  void OpenPanel(MediumKind kind);
  void AskLanguageIfNeeded();
  void ShowHelp();
  void SwitchResources(const std::string& resFile, const std::string& helpFile);

  TConfig& config_;
  std::unique_ptr<tv::TResourceFile> resources_;
  std::unique_ptr<tv::TStringList> strings_;
  std::map<std::uint16_t, CommandHandler> commands_;
  std::unique_ptr<ui::TWindowUI> windowUI_;  // progress windows for the media layer
  std::string closingText_;
  bool done_ = false;
};

}  // namespace shell
