// CopyFiles and RefreshMedium.
#include "app/copy/CopyFiles.h"

#include <string>

#include "app/copy/Stopwatch.h"
#include "platform/Status.h"
#include "config/Config.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "platform/FreeMemory.h"
#include "tv/Commands.h"
#include "tv/FormatStr.h"
#include "ui/CopyMessageBox.h"
#include "ui/DirListViewer.h"
#include "ui/ImagePanels.h"
#include "ui/LeftPanels.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/ReadErrorList.h"
#include "ui/Strings.h"
#include "ui/WindowUI.h"

namespace {

// Heap charged per block copied to memory: 664 blocks need 664 * 263 = 174,632 free bytes.
constexpr std::uint64_t kNodeBytes = 263;   // one block of file data in memory
// Extra free heap needed per file inside the loop: a 10-block file needs 2,630 + 2,000 = 4,630
// bytes.
constexpr std::uint64_t kFileReserve = 2000;

void Error(std::uint16_t key, const tv::FormatArgs& args) {
  ui::MessageBox(ui::MainString(key), args, ui::mfError | ui::mfOKButton);
}

// Null when the panel of that kind is not an image panel.
ui::TImagePanel* ImagePanel(const ui::TPanels& panels, MediumKind kind) {
  return dynamic_cast<ui::TImagePanel*>(panels.Get(kind));
}

// Walks the chain of memory files and compares exact entry names; only copies into memory use it.
bool InMemory(const std::string& name) {
  for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get())
    if (f->Entry->Name == name) return true;
  return false;
}

// PcContainers has no panel of its own; both kinds work on the PC folder panel.
bool IsPcTarget(MediumKind kind) {
  return kind == MediumKind::PcFolder || kind == MediumKind::PcContainers;
}

}  // namespace

MediumRef PanelMedium(const ui::TPanels& panels, MediumKind kind) {
  MediumRef m;
  m.kind = kind;
  switch (kind) {
    case MediumKind::Drive:
      m.unit = Config().Device;
      // The drive's mode word is combined with the Mode1571 bit.
      m.flags = static_cast<std::uint16_t>(Config().DriveModeWord() |
                                           static_cast<std::uint16_t>(Config().Mode1571));
      break;
    case MediumKind::Image:
    case MediumKind::Tape:
      if (auto* p = ImagePanel(panels, kind)) m.path = p->ContainerPath();
      break;
    case MediumKind::PcFolder:
    case MediumKind::PcContainers:
      // Both PC kinds take the path of the PcFolder panel. Memory and unknown kinds keep
      // MediumRef's defaults apart from kind.
      if (auto* p = dynamic_cast<ui::TPCPanel*>(panels.Get(MediumKind::PcFolder))) m.path = p->Path;
      break;
    default:
      break;
  }
  return m;
}

void RefreshMedium(ui::TPanels& panels, MediumKind kind) {
  switch (kind) {
    case MediumKind::Drive:
      // The drive panel is told through broadcast 2600; no panel pointer travels with it.
      ui::Broadcast(2600, nullptr);
      break;
    case MediumKind::Image:
    case MediumKind::Tape:
      if (auto* p = ImagePanel(panels, kind)) {
        // LoadedIndex is set to -1 before the scroll-bar broadcast on the panel's image list.
        p->LoadedIndex = -1;
        ui::Broadcast(tv::cmScrollBarChanged, p->ImageList);
      }
      break;
    case MediumKind::PcFolder:
    case MediumKind::PcContainers:
      ui::Broadcast(2902, panels.List(MediumKind::PcFolder));
      break;
    case MediumKind::Memory:
      // Memory is told only when its panel is open; the PC kinds are told through the PcFolder
      // list.
      if (panels.Present(MediumKind::Memory)) ui::Broadcast(2903, panels.List(MediumKind::Memory));
      break;
    default:
      break;
  }
}

OperationTime CopyFiles(ui::TPanels& panels, MediumKind source, MediumKind target) {
  // A PcContainers target is checked as the PcFolder panel, because that is where it lives.
  if (!panels.Present(source) ||
      !panels.Present(target == MediumKind::PcContainers ? MediumKind::PcFolder : target))
    return std::nullopt;
  // Image and tape sides, source or target, both need a container under the cursor.
  for (MediumKind kind : {source, target}) {
    if (kind == MediumKind::Image || kind == MediumKind::Tape) {
      if (!ImagePanel(panels, kind)->ImageFocused()) return std::nullopt;
    }
  }
  ui::TDirListViewer* list = panels.List(source);
  if (list == nullptr) return std::nullopt;
  if (list->MarkedCount() == 0) {
    Error(copytext::EmptyListing, {});
    return std::nullopt;
  }
  const int count = list->MarkedCount();
  std::string subject;
  std::int64_t total = 0;
  // One file is type-checked here and named in the question; several files only have their blocks
  // summed and are type-checked one by one in the loop.
  if (count == 1) {
    const TDirEntry* e = list->FirstMarked();
    if (source != MediumKind::Memory && !CopyTypeAllowed(source, target, e->FileType)) {
      Error(copytext::WrongType, {TypeName(e->FileType, true)});
      return std::nullopt;
    }
    subject = ui::ShownName(*e);
    total = e->Blocks;
  } else {
    subject = ui::MainString(copytext::SeveralFiles);
    for (const TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked())
      total += e->Blocks;
  }
  const std::string question = tv::FormatStr(ui::MainString(copytext::Question), {subject});
  // The PC folder question has three answers: Yes switches the target to PcContainers, Cancel
  // stops, and anything else keeps plain files. Other targets ask only when ShowDialog is
  // non-zero.
  if (target == MediumKind::PcFolder) {
    // Plain files or containers is always asked, whatever the confirmation setting.
    const std::uint16_t answer = ui::CopyMessageBox(question);
    if (answer == tv::cmCancel) return std::nullopt;
    if (answer == tv::cmYes) target = MediumKind::PcContainers;
  } else if (Config().ShowDialog != 0) {
    if (ui::MessageBox(question, {}, ui::mfConfirmation | ui::mfOKCancel) == tv::cmCancel) {
      return std::nullopt;
    }
  }
  if (target == MediumKind::Memory) {
    // Memory needs the whole selection's blocks times kNodeBytes before starting.
    if (platform::FreeHeap() < static_cast<std::uint64_t>(total) * kNodeBytes) {
      Error(copytext::NoMemory, {static_cast<long long>(total)});
      return std::nullopt;
    }
  } else {
    ui::TDirListViewer* targetList =
        panels.List(IsPcTarget(target) ? MediumKind::PcFolder : target);
    // A missing target list, or too few free blocks, stops the copy: 700 blocks against 664 free
    // gives NoRoom with 700.
    if (targetList == nullptr || targetList->Directory->BlocksFree < total) {
      Error(copytext::NoRoom, {static_cast<long long>(total)});
      return std::nullopt;
    }
  }

  // The media are resolved after the question, so a container choice already shows in `to`.
  const MediumRef from = PanelMedium(panels, source);
  const MediumRef to = PanelMedium(panels, target);
  SetStatus(status::Ok);
  ui::FlushKey();
  // The stopwatch starts after all questions and checks, so dialog time is not counted.
  const Stopwatch stopwatch;
  int remaining = count;
  // remaining counts down for every marked entry, including skipped ones, and goes to
  // WriteEntryData.
  for (TDirEntry* e = list->FirstMarked(); e != nullptr; e = list->NextMarked(), --remaining) {
    // A negative block count is taken as 0 for the heap check.
    const auto blocks = static_cast<std::uint64_t>(std::max<std::int16_t>(e->Blocks, 0));
    if (platform::FreeHeap() < blocks * kNodeBytes + kFileReserve) {
      Error(copytext::NoMemoryForFile, {});
      return std::nullopt;  // no time taken, nothing refreshed
    }
    SetStatus(status::Ok);
    // Marks can hold a relative file (it is marked only by hand); where a copy would lose
    // its record structure it is refused as for a single file.
    if (source != MediumKind::Memory && !CopyTypeAllowed(source, target, e->FileType)) {
      Error(copytext::WrongType, {TypeName(e->FileType, true)});
      continue;
    }
    if (target == MediumKind::Memory && InMemory(e->Name)) {
      Error(copytext::InMemory, {ui::ShownName(*e)});
      continue;
    }
    TBlockList data = ReadEntryData(from, *e);
    // Blocks of a drive's file that would not read travel on with their error codes: say which.
    if (source == MediumKind::Drive && data) {
      // The read-error list may change the status, so the read's own status is restored after it.
      const std::uint8_t kept = GetStatus();
      ui::ShowReadErrors(ui::ReadErrorKind::File, data.get(), false);
      SetStatus(kept);
    }
    // EndOfData from a read counts as success.
    if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
    if (GetStatus() != status::Ok) {
      // Abort leaves the loop but still takes the time and refreshes the target. Other read
      // failures are shown, then the next entry follows.
      if (GetStatus() == status::Aborted) break;
      ui::ShowError(GetStatus(), ui::ShownName(*e));
      SetStatus(status::Ok);
      continue;
    }
    if (e->FileType == ftype::Del || !data) continue;  // DEL files are read, never written
    // The entry as the target will record it, built from the source entry and its data.
    const auto written = WrittenEntry(source, *e, data.get(), target);
    WriteEntryData(to, *written, std::move(data), remaining);
    const std::uint8_t st = GetStatus();
    if (st == status::Ok || st == status::EndOfData) continue;
    SetStatus(status::Ok);
    if (st == status::Aborted) break;
    // A file already on the target is reported with the InMemory text and the entry's shown name.
    if (st == status::FileExists) Error(copytext::InMemory, {ui::ShownName(*e)});
    else ui::ShowError(st, ui::ShownName(*e));
  }
  SetStatus(status::Ok);
  // The time is read before the refresh, so rereading the target is not counted.
  const std::uint32_t took = stopwatch.Hundredths();
  RefreshMedium(panels, target);
  return took;
}
