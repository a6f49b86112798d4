// The picture commands of the viewer window: showing the file's picture over the whole
// screen, and saving it as a picture file through the "SavePic" dialog.
#include "config/Config.h"
#include "platform/FreeMemory.h"
#include "platform/HostFile.h"
#include "tv/Desktop.h"
#include "tv/FileDialog.h"
#include "tv/Program.h"
#include "ui/AppResources.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Strings.h"
#include "viewers/Geos.h"
#include "viewers/Picture.h"
#include "viewers/PictureFiles.h"
#include "viewers/window/PictureScreen.h"
#include "viewers/window/ViewWindow.h"

namespace view {

namespace {

constexpr std::uint16_t kCannotCreate = 1133;  // "The file cannot be created (error %d)."
constexpr std::uint16_t kNoMemory = 1158;      // "Not enough memory: %d bytes are needed."
constexpr std::uint16_t kPcChanged = 2902;
constexpr std::uint64_t kPictureMemory = 2464;

}  // namespace

bool TViewWindow::IsPicture() const {
  return Type.Code == dtype::Picture || Type.Code == gtype::GeoPaint;
}

namespace {

// The file's picture and the planes it is saved with: a GeoPaint page in black and white,
// a C64 picture in 16 colours.
TPicture PictureOf(const TBlockBuf* chain, std::uint16_t type, int& planes) {
  planes = type == gtype::GeoPaint ? 1 : 4;
  return type == gtype::GeoPaint ? DecodeGeoPaint(TCvtFile(chain)) : PictureOfFile(chain);
}

}  // namespace

void TViewWindow::ShowPictureCommand() {
  if (platform::FreeHeap() < kPictureMemory) {
    ui::MessageBox(ui::MainString(kNoMemory), {static_cast<long long>(kPictureMemory)},
                   ui::mfError | ui::mfOKButton);
    return;
  }
  int planes = 0;
  const TPicture picture = PictureOf(Chain.get(), Type.Code, planes);
  ShowPicture(picture, Type.Code == gtype::GeoPaint);
}

void TViewWindow::SavePictureCommand() {
  const tv::TResourceFile* res = ui::AppResources();
  tv::TProgram* app = tv::TProgram::Application;
  if (res == nullptr || app == nullptr || app->DeskTop == nullptr) return;
  std::unique_ptr<tv::TFileDialog> dialog = res->GetFileDialog("SavePic");
  if (!dialog) return;
  dialog->SetDirectory(Config().PathDos);
  const std::uint16_t okCommand = dialog->OkCommand;
  const std::uint16_t answer = app->DeskTop->ExecView(dialog);
  const std::string path = PictureFileName(dialog->GetFileName());
  dialog.reset();
  if (answer != okCommand || !MayReplaceFile(path)) return;
  int planes = 0;
  const TPicture picture = PictureOf(Chain.get(), Type.Code, planes);
  if (const int error = SavePicture(path, picture, planes); error != 0) {
    ui::MessageBox(ui::MainString(kCannotCreate), {error}, ui::mfError | ui::mfOKButton);
  }
  ui::Broadcast(kPcChanged, &Config());
}

}  // namespace view
