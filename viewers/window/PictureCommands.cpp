// The picture commands of the viewer window: showing the file's picture over the whole
// screen, and saving it as a picture file through the "SavePic" dialog.
#include "platform/FreeMemory.h"
#include "ui/MessageBox.h"
#include "ui/Strings.h"
#include "viewers/Geos.h"
#include "viewers/Picture.h"
#include "viewers/PictureFiles.h"
#include "viewers/window/PictureScreen.h"
#include "viewers/window/ViewWindow.h"

namespace view {

namespace {

constexpr std::uint16_t kNoMemory = 1158;      // "Not enough memory: %d bytes are needed."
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
  const std::string chosen = AskSavePath("SavePic");
  if (chosen.empty()) return;
  const std::string path = PictureFileName(chosen);
  if (!MayReplaceFile(path)) return;
  int planes = 0;
  const TPicture picture = PictureOf(Chain.get(), Type.Code, planes);
  ReportSaved(SavePicture(path, picture, planes));
}

}  // namespace view
