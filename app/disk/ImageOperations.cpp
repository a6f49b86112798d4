// DiskToImage, CreateImageFile, ImageToDisk and CreateTapeFile.
#include "app/disk/ImageOperations.h"

#include <filesystem>

#include "app/copy/Stopwatch.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/Validate.h"
#include "cbmfs/WholeImage.h"
#include "config/Config.h"
#include "formats/T64Archive.h"
#include "media/Floppy1541.h"
#include "model/Names.h"
#include "platform/FreeMemory.h"
#include "platform/Status.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/FileDialog.h"
#include "tv/Program.h"
#include "ui/AppResources.h"
#include "ui/ImagePanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/ReadErrorList.h"
#include "ui/Strings.h"
#include "ui/WindowUI.h"

namespace disk {

namespace {

// Compared with ExecView's result: only this value accepts the chosen file.
constexpr std::uint16_t kFileChosen = 800;  // the file dialogs' OK command
constexpr std::uint16_t kImagesChanged = 2900;
constexpr std::uint16_t kTapesChanged = 2901;
constexpr std::uint16_t kDriveChanged = 2600;

enum class NewFileKind { Image, Tape };

// Parts of the chosen path, filled by SplitPath.
struct ChosenFile {
  std::string path;       // the whole path
  std::string directory;  // ending with '/'
  std::string name;       // without the extension
  std::string extension;  // without the dot, as typed
};

// Only the ASCII letters a to z are folded to upper case, by subtracting 32: "disk.d64" ends with
// ".D64". A tail longer than the text never matches.
bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    const char b = tail[i];
    if ((a >= 'a' && a <= 'z' ? a - 32 : a) != (b >= 'a' && b <= 'z' ? b - 32 : b)) return false;
  }
  return true;
}

// "/img/GAMES.D64" gives directory "/img/", name "GAMES" and extension "D64"; "GAMES" gives an
// empty directory and extension.
ChosenFile SplitPath(const std::string& path) {
  ChosenFile f;
  f.path = path;
  const std::size_t slash = path.rfind('/');
  f.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  f.name = dot == std::string::npos ? last : last.substr(0, dot);
  f.extension = dot == std::string::npos ? std::string() : last.substr(dot + 1);
  return f;
}

// The file dialog for a new D64 (T64) file in the configured folder; false when the user
// cancelled, chose another extension (after saying so) or will not overwrite.
bool ChooseNewFile(NewFileKind kind, ChosenFile& chosen) {
  const tv::TResourceFile* res = ui::AppResources();
  if (res == nullptr || tv::TProgram::DeskTop == nullptr) return false;
  const bool image = kind == NewFileKind::Image;
  std::unique_ptr<tv::TFileDialog> dialog = res->GetFileDialog(image ? "CopyDisk" : "NewTape");
  if (!dialog) return false;
  dialog->SetDirectory(image ? Config().PathVirt : Config().PathTape);
  // Any result other than kFileChosen, such as cancel, ends the choice.
  if (tv::TProgram::DeskTop->ExecView(dialog) != kFileChosen) return false;
  chosen = SplitPath(dialog->GetFileName());
  dialog.reset();
  // The extension is tested on the whole path, case-insensitively.
  if (!EndsWithIgnoringCase(chosen.path, image ? ".d64" : ".t64")) {
    // The note is shown only when its dialog is in the resources; the choice fails either way.
    if (auto note = res->GetDialog(image ? "MustD64" : "MustT64"))
      tv::TProgram::Application->ExecuteDialog(std::move(note));
    return false;
  }
  std::error_code ec;
  // An error while testing existence leaves exists false, so no overwrite question is asked.
  if (std::filesystem::exists(chosen.path, ec)) {
    // Message 1103 takes the name and extension; only Yes allows the existing file to be
    // overwritten.
    const std::uint16_t answer =
        ui::MessageBox(ui::MainString(1103), {chosen.name, chosen.extension},
                       ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton);
    if (answer != tv::cmYes) return false;
  }
  return true;
}

bool EnoughMemory(WholeDiskWork work) {
  // The bytes needed depend on the work and the Tracks40 bit; when they are lacking, message 1158
  // shows them.
  const std::uint64_t needed = WholeDiskMemory(work, Config().Track40Mode);
  if (platform::FreeHeap() >= needed) return true;
  ui::MessageBox(ui::MainString(1158), {static_cast<long long>(needed)},
                 ui::mfError | ui::mfOKButton);
  return false;
}

void ShowAndClear() {
  const std::uint8_t code = GetStatus();
  // EndOfData counts as success and is cleared silently like Ok.
  if (code != status::Ok && code != status::EndOfData) ui::ShowError(code, "");
  SetStatus(status::Ok);
}

// Tells the image (tape) panel about a new file, so it lists and focuses it.
void AnnounceNewFile(std::uint16_t broadcast, const ChosenFile& file) {
  // The name is rebuilt as name plus "." plus extension as typed, so "GAMES.D64" keeps its case.
  const std::string shown = file.name + "." + file.extension;
  // The broadcast takes a non-const pointer; the local string lives until Broadcast returns.
  ui::Broadcast(broadcast, const_cast<std::string*>(&shown));
}

bool Tracks40() { return (Config().Track40Mode & mflag::Tracks40) != 0; }

}  // namespace

std::uint64_t WholeDiskMemory(WholeDiskWork work, std::uint16_t track40Mode) {
  const bool forty = (track40Mode & mflag::Tracks40) != 0;
  // Writing needs 2,000 bytes more than reading in both modes: 218,984 against 220,984 without the
  // Tracks40 bit.
  if (work == WholeDiskWork::ReadDisk) return forty ? 196629 : 218984;
  return forty ? 198629 : 220984;
}

OperationTime DiskToImage() {
  // Memory is checked before the file dialog, so nothing is asked when the read could not fit.
  if (!EnoughMemory(WholeDiskWork::ReadDisk)) return {};
  ChosenFile file;
  if (!ChooseNewFile(NewFileKind::Image, file)) return {};
  TConfig& cfg = Config();
  SetStatus(status::Ok);
  ui::FlushKey();
  const Stopwatch stopwatch;
  // The read mode word is Speed combined with Track40Mode.
  TBlockList disk = ReadDisk(cfg.Device, static_cast<std::uint16_t>(cfg.Speed | cfg.Track40Mode),
                             cfg.DiskMode);
  // Only the read is timed; the error list, the question and the file write come after.
  const OperationTime took = stopwatch.Hundredths();
  if (GetStatus() != status::Ok && GetStatus() != status::EndOfData) {
    // Stopped by the user or by the drive: nothing is written, the old file stays.
    if (GetStatus() != status::Aborted) ui::ShowError(GetStatus(), "");
    SetStatus(status::Ok);
    // A stopped read still returns its time.
    return took;
  }
  SetStatus(status::Ok);
  // No data writes no file but still returns the time.
  if (!disk) return took;
  bool includeErrors = cfg.IncludeError != 0;
  // When ShowReadErrors returns true and IncludeError is off, the IncludeReadError dialog decides:
  // any answer except cancel keeps the error bytes.
  if (ui::ShowReadErrors(ui::ReadErrorKind::Disk, disk.get(), Tracks40()) && !includeErrors) {
    if (auto question = ui::AppResources()->GetDialog("IncludeReadError")) {
      includeErrors =
          tv::TProgram::Application->ExecuteDialog(std::move(question)) != tv::cmCancel;
    }
  }
  WriteImage(file.path, disk.get(), includeErrors);
  ShowAndClear();
  disk.reset();
  // The image folder moves to the new file's folder before the panel is told about the file.
  cfg.SetPath(MediumKind::Image, file.directory);
  SetStatus(status::Ok);
  // With AutoTest on, the written image is validated and any failure it leaves in the status is
  // shown.
  if (cfg.AutoTest != 0) {
    std::vector<ValidationReport> reports;
    if (!ValidateBlocks(ImageMedium(file.path, cfg.Track40Mode), true, reports)) ShowAndClear();
    SetStatus(status::Ok);
  }
  AnnounceNewFile(kImagesChanged, file);
  return took;
}

OperationTime CreateImageFile() {
  if (!EnoughMemory(WholeDiskWork::WriteDisk)) return {};
  ChosenFile file;
  if (!ChooseNewFile(NewFileKind::Image, file)) return {};
  TConfig& cfg = Config();
  const Stopwatch stopwatch;
  // The disk name is the upper-cased file name and the ID is "00"; the time covers building and
  // writing.
  TBlockList disk = BuildEmptyImage(UpperName(file.name), "00", cfg.Track40Mode);
  WriteImage(file.path, disk.get(), cfg.IncludeError != 0);
  const OperationTime took = stopwatch.Hundredths();
  ShowAndClear();
  disk.reset();
  cfg.SetPath(MediumKind::Image, file.directory);
  SetStatus(status::Ok);
  AnnounceNewFile(kImagesChanged, file);
  return took;
}

OperationTime ImageToDisk(ui::TPanels& panels) {
  auto* panel = dynamic_cast<ui::TImagePanel*>(panels.Get(MediumKind::Image));
  if (panel == nullptr || !panel->ImageFocused()) return {};
  const std::string path = panel->ContainerPath();
  TConfig& cfg = Config();
  // The path is confirmed with message 1109 only when ShowDialog is non-zero; memory is checked
  // after that answer.
  if (cfg.ShowDialog != 0 &&
      ui::MessageBox(ui::MainString(1109), {path}, ui::mfConfirmation | ui::mfOKCancel) !=
          tv::cmOK) {
    return {};
  }
  if (!EnoughMemory(WholeDiskWork::WriteDisk)) return {};
  SetStatus(status::Ok);
  ui::FlushKey();
  const Stopwatch stopwatch;
  TBlockList disk = ReadImage(path);
  // An image that will not read shows message 1110 with its path and returns no time.
  if (!disk) {
    SetStatus(status::Ok);
    ui::MessageBox(ui::MainString(1110), {path}, ui::mfError | ui::mfOKButton);
    return {};
  }
  SetStatus(status::Ok);
  // The write mode word is Speed combined with Track40Mode, as for DiskToImage.
  WriteDisk(cfg.Device, static_cast<std::uint16_t>(cfg.Speed | cfg.Track40Mode), cfg.DiskMode,
            disk.get());
  const OperationTime took = stopwatch.Hundredths();
  const std::uint8_t code = GetStatus();
  if (code != status::Ok && code != status::EndOfData) {
    // An aborted write is not reported, though its time is returned.
    if (code != status::Aborted) ui::ShowError(code, "");
  }
  SetStatus(status::Ok);
  // Even a write that stopped half way changed the disk.
  ui::Broadcast(kDriveChanged, nullptr);
  return took;
}

OperationTime CreateTapeFile() {
  ChosenFile file;
  if (!ChooseNewFile(NewFileKind::Tape, file)) return {};
  const Stopwatch stopwatch;
  CreateT64(file.path);
  const OperationTime took = stopwatch.Hundredths();
  // The tape folder moves to the chosen folder whether or not CreateT64 succeeded.
  Config().SetPath(MediumKind::Tape, file.directory);
  ShowAndClear();
  AnnounceNewFile(kTapesChanged, file);
  return took;
}

}  // namespace disk
