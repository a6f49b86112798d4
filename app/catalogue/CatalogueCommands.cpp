/*
 * Runs the directory and catalogue commands. Each command fetches its dialog from the application
 * resources, returns quietly when the resources or the dialog are missing, runs the dialog and
 * acts on its result. Config().ListName is the state these commands share: ChooseListFile sets it,
 * ShowListFile reads that file into a text window, and the two add commands open it through
 * TFileList::Init with the SortList setting. The add commands clear the status, add entries until
 * a status other than Ok appears, and hand the list to Finish, which shows that status and writes
 * the list with Done.
 */
#include "app/catalogue/CatalogueCommands.h"

#include <sys/stat.h>

#include "app/panelops/OpsCommon.h"
#include "config/Config.h"
#include "formats/PcFiles.h"
#include "model/FileList.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "tv/Desktop.h"
#include "tv/FileDialog.h"
#include "tv/Program.h"
#include "tv/Resource.h"
#include "ui/AppResources.h"
#include "ui/CatalogueDialogs.h"
#include "ui/DirListViewer.h"
#include "ui/LeftPanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/RunDialog.h"
#include "ui/Strings.h"
#include "viewers/ViewKinds.h"
#include "viewers/window/ViewWindow.h"

namespace catalogue {

namespace {

// Compared with RunDialog's result in CreatePcDir: only this value makes a folder.
constexpr std::uint16_t kFileChosen = 800;
// Broadcast with the settings after CreatePcDir, whether or not a folder was made.
constexpr std::uint16_t kPcChanged = 2902;
// Broadcast with a copy of the PC panel's path, only when that panel is a TPCPanel.
constexpr std::uint16_t kPcDirsChanged = 2904;
// Main string shown when the catalogue file yields no data.
constexpr std::uint16_t kNoCatalogue = 1217;

// Looks up a main string and shows it as an error box with only an OK button and no format
// arguments.
void ErrorText(std::uint16_t key) {
  ui::MessageBox(ui::MainString(key), {}, ui::mfError | ui::mfOKButton);
}

// Keeps everything up to and including the last slash: "a/b/LIST.LST" gives "a/b/". A bare
// "LIST.LST" gives "./", so callers always get a folder that ends with a slash.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// With no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole string comes back:
// "LIST" gives "LIST" and "a/LIST" gives "LIST".
std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The medium name catalogue lines of a panel's files carry.
std::string MediumNameOf(const ui::TPanels& panels, MediumKind kind) {
  // Image and tape panels give the name of the focused container; the drive gives its directory
  // header; every other kind gives "DOS".
  switch (kind) {
    case MediumKind::Image:
    case MediumKind::Tape: return panelops::ImagePanel(panels, kind)->FocusedName();
    case MediumKind::Drive: {
      ui::TDirListViewer* list = panels.List(kind);
      // A drive panel without a list gives an empty medium name.
      return list != nullptr ? list->Directory->Header : std::string();
    }
    default: return "DOS";
  }
}

// Ends a catalogue change: the additions are written, a failure is shown once.
void Finish(std::unique_ptr<TFileList> list) {
  // The status is read before Done, so the failure that stopped the loop is the one shown. It is
  // set back to Ok after Done, so the next command starts clean.
  if (GetStatus() != status::Ok) ui::ShowError(GetStatus(), "");
  list->Done();
  SetStatus(status::Ok);
}

}  // namespace

// Only the last path part is tested for a dot, so a dot in a folder name does not count:
// "cat.d/LIST" becomes "cat.d/LIST.LST".
std::string CatalogueFileName(const std::string& chosen) {
  return LastPart(chosen).find('.') == std::string::npos ? chosen + ".LST" : chosen;
}

// The result of the "DirectoryPC" dialog is not used; the dialog only browses from PathDos.
void BrowsePcDir() {
  const tv::TResourceFile* res = ui::AppResources();
  if (res == nullptr) return;
  auto dialog = res->GetFileDialog("DirectoryPC");
  if (!dialog) return;
  dialog->SetDirectory(Config().PathDos);
  ui::RunDialog(dialog);
}

void ChangeMediaDir(MediumKind kind) {
  const tv::TResourceFile* res = ui::AppResources();
  if (res == nullptr) return;
  auto dialog = res->GetChDirDialog("ChangeDir");
  if (!dialog) return;
  const TConfig& config = Config();
  // Image starts at PathVirt and Tape at PathTape; any other kind starts at PathDos.
  dialog->SetDirectory(kind == MediumKind::Image  ? config.PathVirt
                       : kind == MediumKind::Tape ? config.PathTape
                                                  : config.PathDos);
  if (ui::RunDialog(dialog) != tv::cmOK) return;
  // The folder is copied out before the dialog is freed.
  const std::string chosen = dialog->Directory;
  dialog.reset();
  Config().SetPath(kind, chosen);  // stores it and tells the panel
}

void CreatePcDir(const ui::TPanels& panels) {
  const tv::TResourceFile* res = ui::AppResources();
  if (res == nullptr) return;
  auto dialog = res->GetFileDialog("CreateDir");
  if (!dialog) return;
  dialog->SetDirectory(Config().PathDos);
  // Only a chosen file name makes a folder; cancel skips mkdir but still sends the broadcasts
  // below.
  if (ui::RunDialog(dialog) == kFileChosen) {
    ::mkdir(dialog->GetFileName().c_str(), 0777);  // a failure shows as no new folder
  }
  dialog.reset();
  ui::Broadcast(kPcChanged, &Config());
  // The path is copied to a local string because its address travels in the broadcast.
  if (auto* pc = dynamic_cast<ui::TPCPanel*>(panels.Get(MediumKind::PcFolder))) {
    std::string path = pc->Path;
    ui::Broadcast(kPcDirsChanged, &path);
  }
}

void ChooseListFile() {
  const tv::TResourceFile* res = ui::AppResources();
  if (res == nullptr) return;
  auto dialog = res->GetFileDialog("ChangeList");
  if (!dialog) return;
  const std::string current = Config().ListName;
  const std::string file = LastPart(current);
  // The wildcard follows the current list's extension: "CAT.LST" gives "*.LST", and a name without
  // a dot gives "*".
  const std::size_t dot = file.rfind('.');
  dialog->Wildcard = "*" + (dot == std::string::npos ? std::string() : file.substr(dot));
  dialog->SetDirectory(FolderOf(current));
  // The current file name is preloaded, so OK without typing returns the same list.
  dialog->FileName->SetData(file);
  // Only cancel returns early; any other result reads the typed name.
  if (ui::RunDialog(dialog) == tv::cmCancel) return;
  const std::string chosen = dialog->GetFileName();
  // An empty name leaves ListName alone; a name without a dot gets ".LST".
  if (!chosen.empty()) Config().ListName = CatalogueFileName(chosen);
}

void ShowListFile() {
  const std::string& name = Config().ListName;
  // A one-block PC-file entry named after the list file's last part, so ReadPCFile looks for that
  // name in FolderOf(ListName).
  TDirEntry entry{.Blocks = 1, .Name = LastPart(name), .FileType = ftype::PcFile};
  // The status is cleared before and after the read, so a failed read shows only as empty data and
  // the kNoCatalogue message.
  SetStatus(status::Ok);
  TBlockList data = ReadPCFile(FolderOf(name), entry);
  SetStatus(status::Ok);
  if (!data) {
    ErrorText(kNoCatalogue);
    return;
  }
  tv::TProgram* app = tv::TProgram::Application;
  // Without an application or desktop, the catalogue is read but never shown.
  if (app == nullptr || app->DeskTop == nullptr) return;
  // The window fills the desktop's extent and shows the data as text in the Ibm character mode.
  auto window = std::make_unique<view::TViewWindow>(app->DeskTop->GetExtent(), entry,
                                                    std::move(data), view::vkind::Text,
                                                    view::cmode::Ibm);
  app->DeskTop->ExecView(window);
}

void AddFilesToList(const ui::TPanels& panels, MediumKind kind) {
  // Image and tape panels need a container under the cursor, since their medium name comes from
  // it.
  if ((kind == MediumKind::Image || kind == MediumKind::Tape) &&
      !panelops::ContainerFocused(panels, kind)) {
    return;
  }
  ui::TDirListViewer* list = panels.List(kind);
  if (list == nullptr) return;
  const std::string medium = MediumNameOf(panels, kind);
  // An empty directory gives message 1104, before any question is asked.
  if (list->Directory->Entries.Empty()) {
    ErrorText(1104);
    return;
  }
  // No adds every entry of the directory; any other answer except cancel adds only the marked
  // entries.
  const std::uint16_t which = ui::RunListMessageBox();
  if (which == tv::cmCancel) return;
  auto catalogue = TFileList::Init(Config().ListName, Config().SortList);
  // A list that will not open ends the command without a message.
  if (!catalogue) return;
  SetStatus(status::Ok);
  if (which == tv::cmNo) {
    // Both loops stop at the first status other than Ok, so Finish reports that failure and the
    // entries added before it stay.
    for (const auto& e : list->Directory->Entries) {
      catalogue->AddEntry(*e, medium);
      if (GetStatus() != status::Ok) break;
    }
  } else {
    for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked()) {
      catalogue->AddEntry(*e, medium);
      if (GetStatus() != status::Ok) break;
    }
  }
  Finish(std::move(catalogue));
}

void AddMediumToList(const ui::TPanels& panels, MediumKind kind) {
  if ((kind == MediumKind::Image || kind == MediumKind::Tape) &&
      !panelops::ContainerFocused(panels, kind)) {
    return;
  }
  ui::TDirListViewer* list = panels.List(kind);
  const std::string header = list != nullptr ? list->Directory->Header : std::string();
  // The drive is always recorded as "DISK"; its directory header only prefills the dialog below.
  const std::string medium =
      kind == MediumKind::Drive ? std::string("DISK") : MediumNameOf(panels, kind);
  auto dialog = std::make_unique<ui::TAddMediaDialog>(medium, header);
  if (ui::RunDialog(dialog) != tv::cmOK) return;
  // The name is copied out of the dialog before the dialog is freed.
  const std::string name = dialog->Name->Data();
  dialog.reset();
  auto catalogue = TFileList::Init(Config().ListName, Config().SortList);
  if (!catalogue) return;
  SetStatus(status::Ok);
  // One catalogue line for the medium: the name the user typed, with the medium kind's name.
  catalogue->AddMedium(name, medium);
  Finish(std::move(catalogue));
}

}  // namespace catalogue
