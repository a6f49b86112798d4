// The directory editor.
#include "ui/DirEditDialog.h"

#include "cbmfs/Directory.h"
#include "cbmfs/DirectoryOrder.h"
#include "formats/T64Archive.h"
#include "media/OpenMedium.h"
#include "model/DirOrder.h"
#include "platform/HostFile.h"
#include "platform/Status.h"
#include "tv/Button.h"
#include "tv/Cells.h"
#include "tv/Commands.h"
#include "tv/Keys.h"
#include "tv/Program.h"
#include "ui/MessageBox.h"
#include "ui/RunDialog.h"
#include "ui/SortTypeDialog.h"
#include "ui/Strings.h"

namespace ui {

namespace {

constexpr std::uint16_t kHelpDirEditor = 215;
constexpr std::size_t kMaxEntries = 144;

// Three glyphs of the code page's character `code` with blanks between.
std::string Triangles(std::uint8_t code) {
  std::string one;
  tv::AppendUtf8(one, tv::Cp437ToUnicode(code));
  return one + " " + one + " " + one;
}

int ScreenHeight() {
  return tv::TProgram::Application != nullptr ? tv::TProgram::Application->Size.Y : 25;
}

// The number of directory slots of a T64 archive (0 when its header cannot be read).
std::size_t T64DirectorySize(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != 0 || bytes.size() < 0x24) return 0;
  return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[0x22])) |
         (static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[0x23])) << 8);
}

}  // namespace

TDirEditDialog::TDirEditDialog(const MediumRef& medium)
    : TDialog(tv::TRect(0, 0, 50, ScreenHeight() - 2), MainString(1206)), Medium(medium) {
  HelpCtx = kHelpDirEditor;
  Options |= tv::ofCentered;
  SetStatus(status::Ok);
  std::unique_ptr<TDirectory> listing;
  if (medium.kind == MediumKind::Tape) {
    listing = ReadT64Directory(medium.path);
    if (!listing) SetStatusIfClear(status::CannotOpen);
    // Entries beyond the archive's directory would be lost when it is written back.
    capacity_ = std::min(kMaxEntries, T64DirectorySize(medium.path));
  } else {
    listing = ReadDirectory(medium);
    if (listing && GetStatus() == status::Ok) {
      auto device = OpenMedium(medium, 1);
      if (!device) SetStatusIfClear(status::CannotOpenMedium);
      else DirTrack = device->DirTrack;
      CloseMedium(device);
    }
  }
  if (!listing || (GetStatus() != status::Ok && GetStatus() != status::EndOfData)) return;
  SetStatus(status::Ok);
  const int h = ScreenHeight();
  auto* bar = Insert(std::make_unique<tv::TScrollBar>(tv::TRect(32, 1, 33, h - 3)));
  List = Insert(std::make_unique<TDirListViewer>(tv::TRect(2, 1, 31, h - 3), bar, std::move(listing)));
  struct ButtonRow {
    int row;
    std::string text;
    std::uint16_t command;
  };
  const ButtonRow buttons[] = {
      {h - 17, "-/--/--/-", cmDirRemoveEntry},
      {h - 15, "---------", cmDirInsertSeparator},
      {h - 13, Triangles(0x1E), cmDirEntryUp},
      {h - 11, Triangles(0x1F), cmDirEntryDown},
      {h - 9, MainString(1207), cmDirSort},
      {h - 7, MainString(1205), tv::cmOK},
      {h - 5, MainString(1194), tv::cmCancel},
  };
  for (const ButtonRow& b : buttons) {
    Insert(std::make_unique<tv::TButton>(tv::TRect(33, b.row, 48, b.row + 2), b.text, b.command,
                                         b.command == tv::cmOK ? tv::bfDefault : tv::bfNormal));
  }
  SelectNext(false);
}

void TDirEditDialog::HandleEvent(tv::TEvent& event) {
  if (List != nullptr && event.What == tv::evKeyDown) {
    const std::uint16_t key = event.KeyDown.KeyCode;
    const bool shift = (event.KeyDown.ControlKeyState & tv::kbShift) != 0;
    std::uint16_t command = 0;
    if (key == tv::kbAltU) {
      List->UnmarkAll();
      ClearEvent(event);
    } else if (shift && key == tv::kbUp) {
      command = cmDirEntryUp;
    } else if (shift && key == tv::kbDown) {
      command = cmDirEntryDown;
    } else if (key == tv::kbIns) {
      command = cmDirInsertSeparator;
    } else if (key == tv::kbDel) {
      command = cmDirRemoveEntry;
    }
    if (command != 0) {
      ClearEvent(event);
      tv::Message(this, tv::evCommand, command, nullptr);
    }
  }
  if (List != nullptr && event.What == tv::evCommand) {
    switch (event.Message.Command) {
      case cmDirEntryUp: Move(-1); break;
      case cmDirEntryDown: Move(1); break;
      case cmDirInsertSeparator: InsertSeparator(); break;
      case cmDirRemoveEntry: RemoveFocused(); break;
      case cmDirSort: Sort(); break;
      case tv::cmOK: Save(); break;
      default: break;
    }
    if (event.Message.Command >= cmDirEntryUp && event.Message.Command <= cmDirSort) {
      ClearEvent(event);
    }
  }
  TDialog::HandleEvent(event);
}

void TDirEditDialog::Move(int delta) {
  auto& entries = List->Directory->Entries;
  const int from = List->Focused;
  const int to = from + delta;
  if (to < 0 || to >= static_cast<int>(entries.Count())) return;
  MoveEntry(entries, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
  List->FocusItemNum(to);
  List->DrawView();
}

void TDirEditDialog::InsertSeparator() {
  auto& entries = List->Directory->Entries;
  if (entries.Count() >= capacity_) {
    MessageBox(MainString(1209), {}, mfError | mfOKButton);
    return;
  }
  const int at = std::min(List->Focused, static_cast<int>(entries.Count()));
  entries.InsertAt(static_cast<std::size_t>(std::max(at, 0)), MakeSeparator(DirTrack));
  List->SetRange(static_cast<int>(entries.Count()));
  List->FocusItemNum(at);
  List->DrawView();
}

void TDirEditDialog::RemoveFocused() {
  TDirEntry* entry = List->Directory->Entries.Empty() ? nullptr : List->FocusedEntry();
  if (entry == nullptr) return;
  const bool separator = entry->Track == DirTrack && IsSeparatorName(entry->Name);
  if (entry->Blocks != 0 && !separator) {
    MessageBox(MainString(1208), {ShownName(*entry)}, mfError | mfOKButton);
    return;
  }
  List->RemoveEntry(entry);
  List->DrawView();
}

void TDirEditDialog::Sort() {
  auto dialog = std::make_unique<TSortTypeDialog>(List->MarkCount > 0 ? 2u : 0u);
  if (RunDialog(dialog) == tv::cmCancel) return;
  static constexpr DirSortKey kKeys[] = {DirSortKey::Name, DirSortKey::Blocks, DirSortKey::Mark};
  const auto choice = static_cast<std::size_t>(dialog->Order->Value);
  const bool descending = (dialog->Descending->Value & 1) != 0;
  dialog.reset();
  SortDirectory(List->Directory->Entries, kKeys[choice < 3 ? choice : 0], descending);
  List->DrawView();
}

void TDirEditDialog::Save() {
  SetStatus(status::Ok);
  const bool ok = Medium.kind == MediumKind::Tape
                      ? WriteT64Order(List->Directory->Entries, Medium.path)
                      : WriteDirectoryOrder(Medium, List->Directory->Entries);
  if (!ok && GetStatus() != status::Ok) ShowError(GetStatus(), "");
  SetStatus(status::Ok);
}

}  // namespace ui
