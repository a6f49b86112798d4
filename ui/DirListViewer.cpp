// The directory list view: marking, selection walk, removal and the listing lines.
#include "ui/DirListViewer.h"

#include <algorithm>
#include <cstdio>

#include "model/FileType.h"
#include "model/Petscii.h"
#include "tv/C64Glyphs.h"
#include "tv/Cells.h"
#include "tv/Group.h"

namespace ui {

bool TogglableType(std::uint16_t t) {
  return t == 3 || t == 5 || t == 6 || t == 7 || t == 8 || t == 9 || t == 11;
}

bool MarkAllType(std::uint16_t t) { return TogglableType(t) && t != ftype::Rel; }

namespace {

// The screen code a name byte shows as (a shifted space, 96, shows as a blank).
std::uint8_t NameScreenCode(std::uint8_t byte) {
  const std::uint8_t code = PetsciiToScreenCode(byte);
  return code == 96 ? 32 : code;
}

char32_t C64NameGlyph(std::uint8_t byte) { return tv::C64Glyphs(1)[NameScreenCode(byte)].Ch; }

bool IsPcName(const TDirEntry& e) {
  return e.FileType == ftype::PcDrive || e.FileType == ftype::PcDirectory ||
         e.FileType == ftype::PcFile;
}

// Where the name starts in a list line: the mark column and the blocks column.
constexpr int kNameColumn = 8;
constexpr std::size_t kNameWidth = 16;

}  // namespace

std::string C64Text(const std::string& bytes) {
  std::u32string text;
  for (char c : bytes) text.push_back(C64NameGlyph(static_cast<std::uint8_t>(c)));
  return tv::ToUtf8(text);
}

bool C64NameReversed(std::uint8_t byte) { return tv::C64Glyphs(1)[NameScreenCode(byte)].Reversed; }

std::string ShownName(const TDirEntry& e) {
  const bool pc = e.FileType == ftype::PcDrive || e.FileType == ftype::PcDirectory ||
                  e.FileType == ftype::PcFile;
  return pc ? e.Name : C64Text(e.Name);
}

namespace {

// A name for the 16-character column: PC names are UTF-8; C64 names are bytes, shown in the
// C64's glyphs.
std::string DisplayName(const TDirEntry& e) {
  std::u32string text = tv::FromUtf8(IsPcName(e) ? e.Name : C64Text(e.Name));
  if (text.size() > kNameWidth) text.resize(kNameWidth);
  text.append(kNameWidth - text.size(), U' ');
  return tv::ToUtf8(text);
}

}  // namespace

std::string EntryLine(const TDirEntry& e) {
  char blocks[16];
  std::snprintf(blocks, sizeof blocks, "%-3d ", static_cast<int>(e.Blocks));
  std::string line = blocks;
  // Four digits do not fit the column: the fourth becomes "+" and the name keeps its place.
  if (e.Blocks >= 1000) line = line.substr(0, 3) + "+";
  line += DisplayName(e);
  line += (e.Flags & eflag::Locked) ? "<" : " ";
  line += TypeName(e.FileType, true);
  return line;
}

TDirListViewer::TDirListViewer(const tv::TRect& bounds, tv::TScrollBar* vScrollBar,
                               std::unique_ptr<TDirectory> directory)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Directory(std::move(directory)) {
  if (!Directory) Directory = std::make_unique<TDirectory>();
  SetRange(static_cast<int>(Count()));
  if (Count() > 0) MarkedBlocks = At(0).Blocks;
}

void TDirListViewer::NewList(std::unique_ptr<TDirectory> directory, bool resetFocus) {
  Directory = directory ? std::move(directory) : std::make_unique<TDirectory>();
  MarkCount = 0;
  MarkedBlocks = 0;
  const int old = Focused;
  SetRange(static_cast<int>(Count()));
  if (Count() > 0) {
    const int item = resetFocus ? 0 : std::min(old, static_cast<int>(Count()) - 1);
    MarkedBlocks = At(item).Blocks;
    FocusItem(item);
  } else {
    Focused = 0;
    TopItem = 0;
  }
  DrawView();
}

std::int32_t TDirListViewer::FocusedBlocks() {
  return Count() == 0 ? 0 : At(std::min(Focused, static_cast<int>(Count()) - 1)).Blocks;
}

TDirEntry* TDirListViewer::FocusedEntry() {
  if (Count() == 0) return nullptr;
  return &At(std::min(Focused, static_cast<int>(Count()) - 1));
}

int TDirListViewer::MarkedCount() const {
  if (Directory->Entries.Empty()) return 0;
  return MarkCount > 0 ? MarkCount : 1;
}

TDirEntry* TDirListViewer::FirstMarked() {
  if (Count() == 0) return nullptr;
  if (MarkCount == 0) {
    IterPos = 0;
    return FocusedEntry();
  }
  IterPos = 0;
  return NextMarked();
}

TDirEntry* TDirListViewer::NextMarked() {
  if (IterPos >= MarkCount) return nullptr;
  ++IterPos;
  for (auto& e : Directory->Entries)
    if (e->Mark == IterPos) return e.get();
  return nullptr;
}

void TDirListViewer::RemoveEntry(TDirEntry* entry) {
  auto& items = Directory->Entries;
  int index = -1;
  for (std::size_t i = 0; i < items.Count(); ++i)
    if (&items.At(i) == entry) index = static_cast<int>(i);
  if (index < 0) return;
  const std::int16_t mark = entry->Mark;
  if (mark > 0) --MarkCount;
  Directory->BlocksFree += entry->Blocks;
  if (MarkCount > 0 && mark > 0) MarkedBlocks -= entry->Blocks;
  items.Remove(static_cast<std::size_t>(index));  // destroys the entry
  int focus = Focused;
  if (index < focus || focus >= static_cast<int>(items.Count())) focus = std::max(0, focus - 1);
  Focused = focus;
  SetRange(static_cast<int>(items.Count()));
  FocusItemNum(focus);
  if (mark > 0 && IterPos > 0) --IterPos;
  if (MarkCount == 0) MarkedBlocks = FocusedBlocks();
  if (mark > 0)
    for (auto& e : items)
      if (e->Mark > mark) --e->Mark;
  DrawView();
}

void TDirListViewer::MarkAll() {
  MarkCount = 0;
  MarkedBlocks = 0;
  for (auto& e : Directory->Entries) {
    e->Mark = 0;
    if (MarkAllType(e->FileType)) {
      e->Mark = ++MarkCount;
      MarkedBlocks += e->Blocks;
    }
  }
  DrawView();
}

void TDirListViewer::UnmarkAll() {
  for (auto& e : Directory->Entries) e->Mark = 0;
  MarkCount = 0;
  MarkedBlocks = FocusedBlocks();
  DrawView();
}

std::string TDirListViewer::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(Count())) return {};
  const TDirEntry& e = At(item);
  char mark[16] = "    ";
  if (e.Mark > 0) std::snprintf(mark, sizeof mark, "%-3d ", static_cast<int>(e.Mark));
  std::u32string line = tv::FromUtf8(std::string(mark) + EntryLine(e));
  if (static_cast<int>(line.size()) > maxLen) line.resize(static_cast<std::size_t>(std::max(0, maxLen)));
  return tv::ToUtf8(line);
}

void TDirListViewer::DrawItem(tv::TDrawBuffer& b, int x, int item, int width, tv::TAttr color) {
  TListViewer::DrawItem(b, x, item, width, color);
  if (item < 0 || item >= static_cast<int>(Count())) return;
  const TDirEntry& e = At(item);
  if (IsPcName(e)) return;
  for (std::size_t i = 0; i < e.Name.size() && i < kNameWidth; ++i) {
    const int column = kNameColumn + static_cast<int>(i);
    if (column < width && C64NameReversed(static_cast<std::uint8_t>(e.Name[i])))
      b.PutAttribute(x + column, tv::SwapColours(color));
  }
}

bool TDirListViewer::IsSelected(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < Count() &&
         Directory->Entries.At(static_cast<std::size_t>(item)).Mark > 0;
}

void TDirListViewer::ToggleFocused() {
  if (MarkCount == 0) MarkedBlocks = 0;
  TDirEntry* e = FocusedEntry();
  if (e == nullptr) return;
  if (!TogglableType(e->FileType)) {
    if (MarkCount == 0) MarkedBlocks = e->Blocks;
    return;
  }
  if (e->Mark > 0) {
    for (auto& other : Directory->Entries)
      if (other->Mark > e->Mark) --other->Mark;
    e->Mark = 0;
    --MarkCount;
    MarkedBlocks -= e->Blocks;
  } else {
    std::int16_t highest = 0;
    for (auto& other : Directory->Entries) highest = std::max(highest, other->Mark);
    e->Mark = static_cast<std::int16_t>(highest + 1);
    ++MarkCount;
    MarkedBlocks += e->Blocks;
  }
  if (Focused + 1 < Range) {
    FocusItemNum(Focused + 1);
  } else {
    // The cursor cannot move: the owner still hears of the change through the broadcast
    // that every cursor move sends.
    PutEvent(tv::TEvent::Command(tv::evBroadcast, tv::cmScrollBarChanged, VScrollBar));
  }
  DrawView();
}

void TDirListViewer::HandleEvent(tv::TEvent& event) {
  const bool rightPress = event.What == tv::evMouseDown &&
                          (event.Mouse.Buttons & tv::mbRightButton) != 0;
  TListViewer::HandleEvent(event);
  if (rightPress && Count() > 0) {
    SelectItem(Focused);
    return;
  }
  if (event.What == tv::evKeyDown && event.KeyDown.CharCode() == 13) {
    if (Count() > 0) {
      SelectItem(Focused);
      ClearEvent(event);
    }
    return;
  }
  if (event.What != tv::evBroadcast) return;
  if (event.Message.Command == tv::cmListItemSelected && event.Message.InfoPtr == this) {
    ToggleFocused();
    ClearEvent(event);
  } else if (event.Message.Command == tv::cmScrollBarChanged) {
    if (Count() > 0 && MarkCount == 0) MarkedBlocks = FocusedBlocks();
  }
}

}  // namespace ui
