// Drive, PC folder and memory panels.
#include "ui/LeftPanels.h"

#include <algorithm>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "config/Config.h"
#include "formats/PcFiles.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/FreeMemory.h"
#include "platform/HostFile.h"
#include "tv/ScrollBar.h"
#include "ui/MessageBox.h"
#include "ui/PanelCommands.h"
#include "ui/ShortenPath.h"
#include "ui/Strings.h"

namespace ui {

// --- common -------------------------------------------------------------------------------

TListPanel::TListPanel(TPanels& panels, MediumKind kind, std::string title)
    : TPanel(panels, kind, tv::TRect(0, 0, 32, 23), std::move(title)) {}

void TListPanel::InsertList(std::unique_ptr<TDirectory> listing) {
  const int h = Size.Y;
  Bar = Insert(std::make_unique<tv::TScrollBar>(tv::TRect(30, 1, 31, h - 1)));
  List = Insert(std::make_unique<TDirListViewer>(tv::TRect(1, 1, 30, h - 1), Bar,
                                                  std::move(listing)));
  InfoText = Insert(std::make_unique<TFrameText>(tv::TRect(2, h - 1, 30, h), ""));
  List->Select();
}

void TListPanel::LayoutViews(int w, int h) {
  if (Bar != nullptr) Bar->Locate(tv::TRect(w - 2, 1, w - 1, h - 1));
  if (List != nullptr) List->Locate(tv::TRect(1, 1, w - 2, h - 1));
  if (InfoText != nullptr) InfoText->Locate(tv::TRect(2, h - 1, w - 2, h));
  UpdateInfoLine();
}

void TListPanel::UpdateInfoLine() {
  if (List == nullptr || InfoText == nullptr) return;
  // A panel wider than its usual 32 columns moves the marked size to its right end.
  const int wider = std::max(0, Size.X - 32);
  InfoText->SetText(
      ThreePartInfo(FreeFigure(), List->MarkedBlocks, MaxBlanks() + wider, 27 + wider));
}

// --- drive --------------------------------------------------------------------------------

TDrivePanel::TDrivePanel(TPanels& panels, std::uint8_t device, std::uint8_t speed)
    : TListPanel(panels, MediumKind::Drive, ""), Device(device), Speed(speed) {
  SetStatus(status::Ok);
  auto listing = Read();
  if (listing) SetPanelTitle(*this, C64Text(listing->Header));
  if (GetStatus() != status::Ok) return;
  InsertList(std::move(listing));
  const std::string label = "(" + std::to_string(Device) + ")";
  DeviceLabel = Insert(std::make_unique<TFrameText>(
      tv::TRect(25, 0, 25 + static_cast<int>(label.size()), 1), label));
  ExtraText = DeviceLabel;
  UpdateInfoLine();
  Register();
}

std::unique_ptr<TDirectory> TDrivePanel::Read() {
  auto listing = ReadDirectory(DriveMedium(Device, Speed));
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  if (!listing && GetStatus() == status::Ok)
    SetStatus(Speed == 1 ? status::DosDirectoryError : status::NoFastTransfer);
  return listing;
}

std::int32_t TDrivePanel::FreeFigure() { return List != nullptr ? List->Directory->BlocksFree : 0; }

void TDrivePanel::LayoutViews(int w, int h) {
  TListPanel::LayoutViews(w, h);
  // The unit number stands seven columns from the right end of the top frame line.
  if (DeviceLabel != nullptr) {
    DeviceLabel->Locate(tv::TRect(w - 7, 0, w - 7 + DeviceLabel->Size.X, 1));
  }
}

void TDrivePanel::HandleEvent(tv::TEvent& event) {
  TListPanel::HandleEvent(event);
  if (event.What != tv::evBroadcast || List == nullptr) return;
  if (event.Message.Command == 2600) {
    Device = Config().Device;
    Speed = Config().Speed;
    SetStatus(status::Ok);
    auto listing = Read();
    if (GetStatus() != status::Ok || !listing) {
      ShowError(GetStatus(), "");
      SetStatus(status::Ok);
      return;  // the old listing stays
    }
    const std::string title = C64Text(listing->Header);
    const bool otherDisk = Title != title;
    List->NewList(std::move(listing), otherDisk);
    UpdateInfoLine();
    SetPanelTitle(*this, title);
    if (DeviceLabel != nullptr) DeviceLabel->SetText("(" + std::to_string(Device) + ")");
    ClearEvent(event);
  } else if (event.Message.Command == tv::cmScrollBarChanged) {
    UpdateInfoLine();
  }
}

// --- PC folder ----------------------------------------------------------------------------

TPCPanel::TPCPanel(TPanels& panels, const std::string& path)
    : TListPanel(panels, MediumKind::PcFolder, ShortenPath(path)), Path(path) {
  if (Path.empty() || Path.back() != '/') Path += '/';
  InsertList(ReadPCDirectory(Path));
  UpdateInfoLine();
  Register();
}

std::int32_t TPCPanel::FreeFigure() {
  std::uint64_t bytes = 0;
  if (platform::FreeSpace(Path, bytes) != 0) return 0;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(bytes / 256, 0x7FFFFFFF));
}

void TPCPanel::UpdateInfoLine() {
  if (!Config().PathDos.empty()) Path = Config().PathDos;
  TListPanel::UpdateInfoLine();
}

void TPCPanel::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evBroadcast && event.Message.Command == 2902) {
    std::string newPath = Config().PathDos;
    if (newPath.empty()) newPath = Path;
    SetPanelTitle(*this, ShortenPath(newPath));
    List->NewList(ReadPCDirectory(newPath), Path != newPath);
    Path = newPath;
    UpdateInfoLine();
  } else if (event.What == tv::evBroadcast && event.Message.Command == tv::cmListItemSelected &&
             event.Message.InfoPtr == List) {
    const TDirEntry* e = List->FocusedEntry();
    std::string newPath;
    if (e != nullptr && e->FileType == ftype::PcDrive) {
      newPath = PlacePath(e->Name);
    } else if (e != nullptr && e->FileType == ftype::PcDirectory) {
      newPath = e->Name == ".." ? ParentPath(Path) : Path + e->Name + "/";
    }
    if (!newPath.empty()) {
      Config().SetPath(MediumKind::PcFolder, newPath);  // the path hook broadcasts 2902
      Path = Config().PathDos;
      ClearEvent(event);
      return;
    }
  }
  TListPanel::HandleEvent(event);
  if (event.What == tv::evBroadcast && event.Message.Command == tv::cmScrollBarChanged)
    UpdateInfoLine();
}

// --- memory -------------------------------------------------------------------------------

std::unique_ptr<TDirectory> MemoryListing() {
  auto listing = std::make_unique<TDirectory>(sortmode::DrivesDirsByName);
  for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get())
    listing->Entries.Insert(f->Entry->Copy());
  return listing;
}

TMemoryPanel::TMemoryPanel(TPanels& panels)
    : TListPanel(panels, MediumKind::Memory, MainString(1192)) {
  InsertList(MemoryListing());
  UpdateInfoLine();
  Register();
}

std::int32_t TMemoryPanel::FreeFigure() {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(platform::FreeHeap() / 263, 0x7FFFFFFF));
}

void TMemoryPanel::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evBroadcast && event.Message.Command == 2903) {
    List->NewList(MemoryListing(), false);
    UpdateInfoLine();
  }
  TListPanel::HandleEvent(event);
  if (event.What == tv::evBroadcast && event.Message.Command == tv::cmScrollBarChanged)
    UpdateInfoLine();
}

}  // namespace ui
