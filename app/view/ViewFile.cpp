#include "app/view/ViewFile.h"

#include <algorithm>

#include "app/copy/CopyFiles.h"
#include "config/Config.h"
#include "model/FileType.h"
#include "platform/FreeMemory.h"
#include "platform/Status.h"
#include "tv/Desktop.h"
#include "tv/Program.h"
#include "ui/DirListViewer.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Strings.h"
#include "viewers/ViewChoice.h"
#include "viewers/window/ViewWindow.h"

namespace {

constexpr std::uint64_t kNodeBytes = 263;  // one block of file data in memory
constexpr std::uint16_t kEmptyListing = 1104;
constexpr std::uint16_t kCannotShow = 1145;  // "Files of type %s cannot be shown."
constexpr std::uint16_t kNoMemory = 1158;    // "Not enough memory: %d bytes are needed."
constexpr std::uint16_t kPcChanged = 2902;

bool Viewable(std::uint16_t type) {
  return type == ftype::PcFile || type == ftype::Prg || type == ftype::Seq ||
         type == ftype::Usr || type == ftype::Rel || type == ftype::Frozen;
}

bool IsPcName(const TDirEntry& e) {
  return e.FileType == ftype::PcDrive || e.FileType == ftype::PcDirectory ||
         e.FileType == ftype::PcFile;
}

void Error(std::uint16_t key, const tv::FormatArgs& args) {
  ui::MessageBox(ui::MainString(key), args, ui::mfError | ui::mfOKButton);
}

}  // namespace

void ViewFile(ui::TPanels& panels, MediumKind kind) {
  ui::TDirListViewer* list = panels.List(kind);
  tv::TProgram* app = tv::TProgram::Application;
  if (list == nullptr || app == nullptr || app->DeskTop == nullptr) return;
  TDirEntry* e = list->MarkedCount() > 0 ? list->FirstMarked() : nullptr;
  if (e == nullptr) {
    Error(kEmptyListing, {});
    return;
  }
  if (kind != MediumKind::Memory) {
    const std::uint64_t needed =
        static_cast<std::uint64_t>(std::max<std::int16_t>(e->Blocks, 0)) * kNodeBytes;
    if (platform::FreeHeap() < needed) {
      Error(kNoMemory, {static_cast<long long>(needed)});
      return;
    }
  }
  if (!Viewable(e->FileType)) {
    Error(kCannotShow, {TypeName(e->FileType, true)});
    return;
  }
  SetStatus(status::Ok);
  TDirEntry entry = *e->Copy();
  TBlockList data = ReadEntryData(PanelMedium(panels, kind), entry);
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  if (GetStatus() != status::Ok) {
    if (GetStatus() != status::Aborted) {
      ui::ShowError(GetStatus(), IsPcName(entry) ? entry.Name : ui::C64Text(entry.Name));
    }
    SetStatus(status::Ok);
    return;
  }
  const view::TViewChoice proposed = view::ProposedView(entry);
  auto window = std::make_unique<view::TViewWindow>(app->DeskTop->GetExtent(), entry,
                                                    std::move(data), proposed.View,
                                                    proposed.Mapping);
  app->DeskTop->ExecView(window);
  window.reset();
  ui::Broadcast(kPcChanged, &Config());
}
