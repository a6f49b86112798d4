// Saving the view as a PC text file: the "SaveAs" dialog in the PC folder of the
// configuration, the question before an existing file is replaced, and the broadcast that
// makes an open PC panel read its folder again.
#include "config/Config.h"
#include "platform/HostFile.h"
#include "tv/FileDialog.h"
#include "tv/Group.h"
#include "tv/Program.h"
#include "tv/Desktop.h"
#include "ui/AppResources.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Strings.h"
#include "viewers/CharMapping.h"
#include "viewers/window/C64Font.h"
#include "viewers/window/FileScroller.h"
#include "viewers/window/ViewWindow.h"

namespace view {

namespace {

constexpr std::uint16_t kOverwrite = 1103;     // "%s.%s exists already. Overwrite it?"
constexpr std::uint16_t kCannotCreate = 1133;  // "The file cannot be created (error %d)."
constexpr std::uint16_t kPcChanged = 2902;

}  // namespace

// The question names the file as name and extension.
bool MayReplaceFile(const std::string& path) {
  if (!platform::FileExists(path)) return true;
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::string extension;
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
    extension = name.substr(dot + 1);
    name.resize(dot);
  }
  return ui::MessageBox(ui::MainString(kOverwrite), {name, extension},
                        ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton) == tv::cmYes;
}

std::string AskSavePath(const std::string& dialogName) {
  const tv::TResourceFile* res = ui::AppResources();
  tv::TProgram* app = tv::TProgram::Application;
  if (res == nullptr || app == nullptr || app->DeskTop == nullptr) return {};
  std::unique_ptr<tv::TFileDialog> dialog = res->GetFileDialog(dialogName);
  if (!dialog) return {};
  dialog->SetDirectory(Config().PathDos);
  const std::uint16_t okCommand = dialog->OkCommand;
  const std::uint16_t answer = app->DeskTop->ExecView(dialog);
  return answer == okCommand ? dialog->GetFileName() : std::string();
}

void ReportSaved(int error) {
  if (error != 0) {
    ui::MessageBox(ui::MainString(kCannotCreate), {error}, ui::mfError | ui::mfOKButton);
  }
  ui::Broadcast(kPcChanged, &Config());
}

void TViewWindow::SaveView() {
  const std::string path = AskSavePath("SaveAs");
  if (path.empty() || !MayReplaceFile(path)) return;
  ReportSaved(View->Lines().SaveAsText(path));
  if (C64SetOf(CharMode) != 0) LoadC64Font(C64SetOf(CharMode));
}

}  // namespace view
