// TDirListViewer: the list every panel shows a listing in. It owns its TDirectory, keeps the
// marks of the user's selection numbered 1, 2, ... in the order they were made, and sums the
// blocks of the selection (or of the focused entry while nothing is marked) for the info line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/DirEntry.h"
#include "tv/ListViewer.h"

namespace ui {

// Whether Space, Enter or a right click can mark an entry of this type, and whether
// "mark all" takes it (relative files are marked only one by one).
bool TogglableType(std::uint16_t fileType);
bool MarkAllType(std::uint16_t fileType);

// A C64 byte string (a name, a disk header) as the C64 shows it: each byte's screen code in
// the upper-case and graphics set. Reversed characters come out plain here; lists draw them
// reversed (C64NameReversed).
std::string C64Text(const std::string& bytes);
// Whether the C64 shows this name byte as a reversed character.
bool C64NameReversed(std::uint8_t byte);
// An entry's name as messages show it: PC names as they are, C64 names through C64Text.
std::string ShownName(const TDirEntry& entry);

// The listing line of an entry without its mark column: blocks ("+" for the fourth digit of
// 1000 and more), name, lock sign and type.
std::string EntryLine(const TDirEntry& entry);

class TDirListViewer : public tv::TListViewer {
 public:
  TDirListViewer(const tv::TRect& bounds, tv::TScrollBar* vScrollBar,
                 std::unique_ptr<TDirectory> directory);

  std::unique_ptr<TDirectory> Directory;  // never null
  std::int16_t MarkCount = 0;
  std::int16_t IterPos = 0;
  std::int32_t MarkedBlocks = 0;

  // Takes a new listing; marks are gone. Without ResetFocus the cursor keeps its place.
  void NewList(std::unique_ptr<TDirectory> directory, bool resetFocus);

  // The selection: the marked entries in marking order, or the focused entry alone.
  int MarkedCount() const;
  TDirEntry* FirstMarked();
  TDirEntry* NextMarked();
  // Removes and destroys an entry while the selection is being walked (a deleted file).
  void RemoveEntry(TDirEntry* entry);
  void MarkAll();
  void UnmarkAll();

  TDirEntry* FocusedEntry();
  std::string GetText(int item, int maxLen) override;
  void DrawItem(tv::TDrawBuffer& b, int x, int item, int width, tv::TAttr color) override;
  bool IsSelected(int item) const override;
  void HandleEvent(tv::TEvent& event) override;

 private:
  std::size_t Count() const { return Directory->Entries.Count(); }
  TDirEntry& At(int i) { return Directory->Entries.At(static_cast<std::size_t>(i)); }
  std::int32_t FocusedBlocks();
  void ToggleFocused();
};

}  // namespace ui
