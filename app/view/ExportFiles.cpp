#include "app/view/ExportFiles.h"

#include <algorithm>
#include <vector>

#include "app/copy/CopyFiles.h"
#include "app/view/ViewModeDialog.h"
#include "config/Config.h"
#include "formats/HostFolder.h"
#include "formats/PcNames.h"
#include "model/FileType.h"
#include "model/Names.h"
#include "platform/FreeMemory.h"
#include "platform/Status.h"
#include "tv/Desktop.h"
#include "tv/Program.h"
#include "ui/AppResources.h"
#include "ui/DirListViewer.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/RunDialog.h"
#include "ui/Strings.h"
#include "viewers/Detection.h"
#include "viewers/Export.h"

namespace {

constexpr std::uint64_t kNodeBytes = 263;
constexpr std::uint16_t kEmptyListing = 1104;
constexpr std::uint16_t kCannotExport = 1113;  // "Files of type %s cannot be copied there."
constexpr std::uint16_t kCannotCreate = 1133;  // "The file cannot be created (error %d)."
constexpr std::uint16_t kNoMemory = 1158;
constexpr std::uint16_t kPcChanged = 2902;
constexpr std::uint16_t kUnknownType = 1204;
constexpr int kNoFreeName = 80;  // DOS "file exists"

bool Exportable(std::uint16_t type) {
  return type == ftype::PcFile || type == ftype::Prg || type == ftype::Seq ||
         type == ftype::Usr || type == ftype::Frozen;
}

bool IsPcName(const TDirEntry& e) { return e.FileType == ftype::PcFile; }

void Error(std::uint16_t key, const tv::FormatArgs& args) {
  ui::MessageBox(ui::MainString(key), args, ui::mfError | ui::mfOKButton);
}

// Reads one file; false (after telling the user) when it cannot be read.
bool ReadForExport(ui::TPanels& panels, MediumKind kind, TDirEntry& entry,
                   TBlockList& data) {
  SetStatus(status::Ok);
  data = ReadEntryData(PanelMedium(panels, kind), entry);
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  if (GetStatus() == status::Ok) return true;
  if (GetStatus() != status::Aborted)
    ui::ShowError(GetStatus(), IsPcName(entry) ? entry.Name : ui::C64Text(entry.Name));
  SetStatus(status::Ok);
  return false;
}

// Asks how one file is exported and writes it; nothing is written when the user cancels.
void ExportOne(const TDirEntry& entry, const TBlockBuf* data, const tv::TStringList* strings,
               const tv::TStringList* geosLabels) {
  const view::TFileTypeInfo type = view::DetectFileType(data);
  const view::TExportChoice proposal = view::ProposedExport(type);
  std::string base = MakeDosName(UpperName(entry.Name));
  if (base.size() > 8) base.resize(8);
  const std::string description = type.Code != view::dtype::Unknown
                                      ? type.Name
                                      : ui::MainString(kUnknownType);
  auto dialog = std::make_unique<TViewModeDialog>(base, description, proposal.View,
                                                  proposal.Mapping);
  if (ui::RunDialog(dialog) != tv::cmOK) return;
  const view::TExportChoice choice =
      view::ChosenExport(proposal, dialog->ChosenView(), dialog->ChosenMapping());
  base = dialog->BaseName();
  dialog.reset();
  std::string dir = Config().PathDos;
  if (dir.empty() || dir.back() != '/') dir += '/';
  HostFolder folder(dir);
  const std::string name = view::UniqueExportName(
      base, view::ExportExtension(choice), [&](const std::string& n) { return folder.Taken(n); });
  const int error = name.empty()
                        ? kNoFreeName
                        : view::WriteExport(data, choice, folder.PathOf(name), strings, geosLabels);
  if (error != 0) Error(kCannotCreate, {error});
}

}  // namespace

void ExportFiles(ui::TPanels& panels, MediumKind kind) {
  ui::TDirListViewer* list = panels.List(kind);
  if (list == nullptr || tv::TProgram::DeskTop == nullptr) return;
  std::vector<TDirEntry> entries;
  for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked())
    entries.push_back(*e->Copy());
  if (entries.empty()) {
    Error(kEmptyListing, {});
    return;
  }
  if (kind != MediumKind::Memory) {
    const std::uint64_t needed =
        static_cast<std::uint64_t>(std::max<std::int16_t>(entries.front().Blocks, 0)) * kNodeBytes;
    if (platform::FreeHeap() < needed) {
      Error(kNoMemory, {static_cast<long long>(needed)});
      return;
    }
  }
  const auto strings = ui::AppStrings("FileView");
  const auto geosLabels = ui::AppStrings("GeosView");
  for (TDirEntry& entry : entries) {
    if (!Exportable(entry.FileType)) {
      Error(kCannotExport, {TypeName(entry.FileType, true)});
      continue;
    }
    TBlockList data;
    if (!ReadForExport(panels, kind, entry, data)) continue;
    ExportOne(entry, data.get(), strings.get(), geosLabels.get());
  }
  ui::Broadcast(kPcChanged, &Config());
}
