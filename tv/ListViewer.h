// TListViewer: a list of Range items in one or more columns with a focused item. Arrows,
// page keys and the mouse move the focus (the vertical scroll bar follows and broadcasts
// cmScrollBarChanged); Space and a double click select the focused item, which broadcasts
// cmListItemSelected to the owner. TListBox shows a vector of strings.
#pragma once

#include <string>
#include <vector>

#include "tv/ScrollBar.h"

namespace tv {

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

  TScrollBar* HScrollBar;
  TScrollBar* VScrollBar;
  int NumCols;
  int TopItem = 0;
  int Focused = 0;
  int Range = 0;

  virtual std::string GetText(int item, int maxLen);
  // Writes an item's text at `x` of a drawn row, at most `width` cells; the default writes
  // GetText. A list whose items need more than one colour overrides it.
  virtual void DrawItem(TDrawBuffer& b, int x, int item, int width, TAttr color);
  virtual bool IsSelected(int item) const { return item == Focused; }
  virtual void FocusItem(int item);
  // Focuses `item` limited to the list.
  void FocusItemNum(int item);
  virtual void SelectItem(int item);
  void SetRange(int range);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;

 private:
  int ItemAt(TPoint local) const;
};

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
  void NewList(std::vector<std::string> items);
  const std::vector<std::string>& List() const { return items_; }
  std::string GetText(int item, int maxLen) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace tv
