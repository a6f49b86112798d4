// D64 and T64 panels.
#include "ui/ImagePanels.h"

#include <filesystem>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "config/Config.h"
#include "formats/T64Archive.h"
#include "media/D64Image.h"
#include "model/Names.h"
#include "tv/Desktop.h"
#include "tv/Keys.h"
#include "tv/Program.h"
#include "tv/ScrollBar.h"
#include "ui/MessageBox.h"
#include "ui/PanelCommands.h"
#include "ui/Strings.h"

namespace ui {

namespace {

const std::string& ConfiguredPath(MediumKind kind) {
  return kind == MediumKind::Image ? Config().PathVirt : Config().PathTape;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

// The first n characters of a UTF-8 text (the German word for blocks has an umlaut).
std::string FirstChars(const std::string& text, std::size_t n) {
  std::u32string chars = tv::FromUtf8(text);
  if (chars.size() > n) chars.resize(n);
  return tv::ToUtf8(chars);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return UpperPcName(a) == UpperPcName(b);
}

}  // namespace

TImagePanel::TImagePanel(TPanels& panels, MediumKind kind, const std::string& path)
    : TPanel(panels, kind,
             tv::TRect(32, 0, 80,
                       tv::TProgram::DeskTop != nullptr ? tv::TProgram::DeskTop->Size.Y : 23),
             MainString(kind == MediumKind::Image ? 1134 : 1135)),
      Path(WithSlash(path)),
      Extension(kind == MediumKind::Image ? ".d64" : ".t64"),
      PathBroadcast(kind == MediumKind::Image ? 2900 : 2901),
      NameKey(kind == MediumKind::Image ? 1107 : 1108) {}

void TImagePanel::Open() {
  const int h = Size.Y;
  ImageBar = Insert(std::make_unique<tv::TScrollBar>(tv::TRect(14, 1, 15, h - 1)));
  ImageList = Insert(std::make_unique<TNameListBox>(tv::TRect(1, 1, 14, h - 1), 1, ImageBar));
  DirBar = Insert(std::make_unique<tv::TScrollBar>(tv::TRect(46, 1, 47, h - 1)));
  DirList = Insert(std::make_unique<TDirListViewer>(
      tv::TRect(17, 1, 46, h - 1), DirBar, std::make_unique<TDirectory>(sortmode::MediumOrder)));
  InfoText = Insert(std::make_unique<TFrameText>(tv::TRect(19, h - 1, 47, h), ""));
  inScrollStep_ = true;  // the list's first focus must not load before the panel is whole
  ImageList->NewList(BuildImageList(Path, Extension));
  inScrollStep_ = false;
  ImageList->Select();
  LoadedName.clear();
  LoadedIndex = -1;
  inScrollStep_ = true;
  LoadFocusedImage();
  inScrollStep_ = false;
  LoadedIndex = ImageList->Range > 0 ? ImageList->Focused : -1;
  Register();
}

void TImagePanel::LayoutViews(int w, int h) {
  if (ImageBar == nullptr) return;
  // In the 48 columns of the usual layout the container list ends at column 14; a wider
  // panel keeps that share.
  const int split = w * 15 / 48;
  ImageBar->Locate(tv::TRect(split - 1, 1, split, h - 1));
  ImageList->Locate(tv::TRect(1, 1, split - 1, h - 1));
  DirBar->Locate(tv::TRect(w - 2, 1, w - 1, h - 1));
  DirList->Locate(tv::TRect(split + 2, 1, w - 2, h - 1));
  InfoText->Locate(tv::TRect(w - 29, h - 1, w - 1, h));  // 28 columns at the right end
}

std::uint16_t TImagePanel::DeleteCommand() const {
  const bool onContainers = ImageList != nullptr && ImageList->GetState(tv::sfSelected);
  if (Kind == MediumKind::Image) return onContainers ? 145 : 144;
  return onContainers ? 173 : 174;
}

TImagePanel::Focus TImagePanel::FocusedKind() const {
  if (ImageList == nullptr || ImageList->Range == 0) return Focus::Nothing;
  switch (ImageList->KindAt(ImageList->Focused)) {
    case ' ': return Focus::Place;
    case 'D': return Focus::Folder;
    default: return Focus::Container;
  }
}

std::string TImagePanel::FocusedName() const {
  return ImageList != nullptr ? ImageList->NameAt(ImageList->Focused) : std::string{};
}

bool TImagePanel::ImageFocused() {
  const Focus focus = FocusedKind();
  if (focus == Focus::Container) return true;
  if (focus == Focus::Nothing) {
    MessageBox(MainString(1106), {MainString(NameKey)}, mfError | mfOKButton);
  } else {
    MessageBox(MainString(1179) + MainString(NameKey), {FocusedName()}, mfError | mfOKButton);
  }
  return false;
}

std::string TImagePanel::PlaceTitle() const {
  if (FocusedKind() == Focus::Place) return MainString(1178) + FocusedName();
  return MainString(1128);
}

void TImagePanel::UpdateInfoLine() {
  DrawView();
  if (FocusedKind() == Focus::Container) InfoText->SetText(InfoLine());
  else InfoText->SetText("");
}

void TImagePanel::RebuildList() {
  inScrollStep_ = true;
  ImageList->NewList(BuildImageList(Path, Extension));
  inScrollStep_ = false;
}

void TImagePanel::FocusName(const std::string& name, bool containerName) {
  const auto& items = ImageList->List();
  if (items.empty()) return;
  int found = -1;
  for (std::size_t i = 0; i < items.size() && found < 0; ++i)
    if (items[i].substr(1) == name) found = static_cast<int>(i);
  for (std::size_t i = 0; i < items.size() && found < 0; ++i)
    if (SameIgnoringCase(items[i].substr(1), name)) found = static_cast<int>(i);
  if (found < 0 && containerName) {
    const std::string key = "F" + name;
    for (std::size_t i = 0; i < items.size() && found < 0; ++i)
      if (items[i] > key) found = static_cast<int>(i);
    if (found < 0) found = static_cast<int>(items.size()) - 1;
  }
  if (found >= 0) {
    inScrollStep_ = true;
    ImageList->FocusItem(found);
    inScrollStep_ = false;
  }
}

void TImagePanel::HandleEvent(tv::TEvent& event) {
  // 1. Enter on a place or folder in the left list changes the configured folder.
  if (event.What == tv::evBroadcast && event.Message.Command == tv::cmListItemSelected &&
      event.Message.InfoPtr == ImageList) {
    std::string newPath;
    const Focus focus = FocusedKind();
    if (focus == Focus::Place) newPath = PlacePath(FocusedName());
    else if (focus == Focus::Folder)
      newPath = FocusedName() == ".." ? ParentPath(Path) : Path + FocusedName() + "/";
    if (!newPath.empty()) {
      Config().SetPath(Kind, newPath);  // the path hook broadcasts 2900 / 2901
      Path = WithSlash(ConfiguredPath(Kind));
    }
    ClearEvent(event);
    return;
  }
  // 2. Right and Left move between the two lists.
  if (event.What == tv::evKeyDown) {
    const bool onImages = ImageList->GetState(tv::sfSelected);
    if ((event.KeyDown.KeyCode == tv::kbRight && onImages) ||
        (event.KeyDown.KeyCode == tv::kbLeft && !onImages)) {
      (onImages ? static_cast<tv::TView*>(DirList) : ImageList)->Select();
      ClearEvent(event);
      return;
    }
  }
  // 3.
  TPanel::HandleEvent(event);
  if (event.What != tv::evBroadcast) return;
  const std::uint16_t cmd = event.Message.Command;
  if (cmd == tv::cmScrollBarChanged) {
    // 4. Loading moves the cursor and sends this again: the guard keeps it to one load.
    if (inScrollStep_ || ImageList->Range == 0) return;
    inScrollStep_ = true;
    if (ImageList->Focused == LoadedIndex) {
      InfoText->SetText(FocusedKind() == Focus::Container ? InfoLine() : "");
    } else {
      LoadFocusedImage();
      LoadedIndex = ImageList->Focused;
    }
    inScrollStep_ = false;
  } else if (cmd == PathBroadcast) {
    // 5. A new folder or new containers; the info pointer may name a container to focus
    // (a std::string), the configuration object or nothing otherwise.
    Path = WithSlash(ConfiguredPath(Kind));
    RebuildList();
    if (event.Message.InfoPtr != nullptr && event.Message.InfoPtr != &Config()) {
      const auto& name = *static_cast<const std::string*>(event.Message.InfoPtr);
      FocusName(name, UpperPcName(name).find(Kind == MediumKind::Image ? ".D64" : ".T64") !=
                          std::string::npos);
    }
    LoadedIndex = -1;
    inScrollStep_ = true;
    LoadFocusedImage();
    inScrollStep_ = false;
    LoadedIndex = ImageList->Range > 0 ? ImageList->Focused : -1;
  } else if (cmd == 2904 && event.Message.InfoPtr != nullptr) {
    // 6. A folder's contents changed: when it is ours, rebuild the left list in place.
    Path = WithSlash(ConfiguredPath(Kind));
    const std::string changed = WithSlash(*static_cast<const std::string*>(event.Message.InfoPtr));
    if (changed == Path) {
      const std::string focused = FocusedName();
      const int loaded = LoadedIndex;
      const std::string loadedName = loaded >= 0 ? ImageList->NameAt(loaded) : std::string{};
      RebuildList();
      FocusName(focused, true);
      // The right list is not read again; it stays tied to its container.
      LoadedIndex = -1;
      for (int i = 0; i < ImageList->Range; ++i)
        if (loaded >= 0 && ImageList->NameAt(i) == loadedName) LoadedIndex = i;
      ImageList->DrawView();
    }
  }
}

// --- D64 ----------------------------------------------------------------------------------

TD64Panel::TD64Panel(TPanels& panels, const std::string& path)
    : TImagePanel(panels, MediumKind::Image, path) {
  Open();
}

std::string TD64Panel::InfoLine() {
  return " " + std::to_string(DirList->Directory->BlocksFree) + " blocks free. (" +
         std::to_string(DirList->MarkedBlocks) + " " + FirstChars(MainString(1162), 3) + ".)";
}

void TD64Panel::LoadFocusedImage() {
  const Focus focus = FocusedKind();
  if (focus != Focus::Container) {
    DirList->NewList(std::make_unique<TDirectory>(sortmode::MediumOrder), true);
    InfoText->SetText("");
    SetPanelTitle(*this, focus == Focus::Nothing ? std::string{} : PlaceTitle());
    LoadedName = Path;
  } else {
    const std::string file = ContainerPath();
    auto listing = ReadDirectory(ImageMedium(file));
    // An unreadable image shows an empty listing; the shell reports the status afterwards.
    if (!listing) listing = std::make_unique<TDirectory>(sortmode::MediumOrder);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::u32string header = tv::FromUtf8(C64Text(listing->Header));
    if (header.size() < 18) header.append(18 - header.size(), U' ');
    const std::string title =
        tv::ToUtf8(header) + D64VariantLabel(ec ? -1 : static_cast<std::int64_t>(size));
    DirList->NewList(std::move(listing), LoadedName != file);
    LoadedName = file;
    InfoText->SetText(InfoLine());
    SetPanelTitle(*this, title);
  }
  InfoText->DrawView();
  ImageList->DrawView();
}

// --- T64 ----------------------------------------------------------------------------------

TT64Panel::TT64Panel(TPanels& panels, const std::string& path)
    : TImagePanel(panels, MediumKind::Tape, path) {
  Open();
}

std::string TT64Panel::InfoLine() {
  return " " + std::to_string(DirList->MarkedBlocks) + " " + MainString(1161) + " " +
         MainString(1162);
}

void TT64Panel::LoadFocusedImage() {
  const Focus focus = FocusedKind();
  if (focus == Focus::Nothing) return;  // nothing to show: title and info line stay
  if (focus != Focus::Container) {
    DirList->NewList(std::make_unique<TDirectory>(sortmode::MediumOrder), true);
    InfoText->SetText("");
    SetPanelTitle(*this, PlaceTitle());
    LoadedName = Path;
  } else {
    if (ImageList->Focused != LoadedIndex) {
      const std::string file = ContainerPath();
      auto listing = ReadT64Directory(file);
      if (!listing) listing = std::make_unique<TDirectory>(sortmode::MediumOrder);
      DirList->NewList(std::move(listing), LoadedName != file);
      LoadedName = file;
    }
    SetPanelTitle(*this, C64Text(DirList->Directory->Header));
    InfoText->SetText(InfoLine());
  }
  InfoText->DrawView();
  ImageList->DrawView();
}

}  // namespace ui
