// The help viewer and window.
#include "tv/HelpViewer.h"

#include "tv/Keys.h"
#include "tv/Palettes.h"
#include "tv/Program.h"

namespace tv {

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         const THelpFile* file, std::uint16_t context)
    : TScroller(bounds, hScrollBar, vScrollBar), file_(file) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  SwitchToTopic(context);
}

TPalette THelpViewer::GetPalette() const { return pal::HelpViewer; }

void THelpViewer::SwitchToTopic(std::uint16_t context) {
  lines_.clear();
  links_.clear();
  title_.clear();
  const THelpTopic* t = file_ != nullptr ? file_->GetTopic(context) : nullptr;
  int width = 0;
  if (t != nullptr) {
    context_ = t->Context;
    title_ = t->Title;
    for (std::size_t i = 0; i < t->Lines.size(); ++i) {
      TShownLine l = ParseHelpLine(t->Lines[i]);
      for (THelpLink link : l.Links) {
        link.Line = static_cast<int>(i);
        links_.push_back(link);
      }
      width = std::max(width, TextWidth(l.Text));
      lines_.push_back(std::move(l.Text));
    }
  }
  selected_ = links_.empty() ? -1 : 0;
  Delta = {0, 0};
  if (HScrollBar) HScrollBar->SetValue(0);
  if (VScrollBar) VScrollBar->SetValue(0);
  SetLimit(width, static_cast<int>(lines_.size()));
  if (Owner != nullptr) Owner->DrawView();
  DrawView();
}

void THelpViewer::SelectLink(int index) {
  if (links_.empty()) return;
  int n = static_cast<int>(links_.size());
  selected_ = (index % n + n) % n;
  const THelpLink& l = links_[static_cast<std::size_t>(selected_)];
  // Keep the selected reference in view.
  int y = Delta.Y, x = Delta.X;
  if (l.Line < y) y = l.Line;
  if (l.Line >= y + Size.Y) y = l.Line - Size.Y + 1;
  if (l.Column < x) x = l.Column;
  if (l.Column + l.Length > x + Size.X) x = l.Column + l.Length - Size.X;
  ScrollTo(x, y);
  DrawView();
}

void THelpViewer::Draw() {
  TAttr normal = MapColor(1), keyword = MapColor(2), selected = MapColor(3);
  TDrawBuffer b;
  for (int row = 0; row < Size.Y; ++row) {
    int i = Delta.Y + row;
    b.MoveChar(0, U' ', normal, Size.X);
    if (i < static_cast<int>(lines_.size())) {
      std::u32string s = FromUtf8(lines_[static_cast<std::size_t>(i)]);
      std::u32string shown = Delta.X < static_cast<int>(s.size()) ? s.substr(static_cast<std::size_t>(Delta.X)) : U"";
      b.MoveStr(0, ToUtf8(shown), normal, Size.X);
      for (std::size_t k = 0; k < links_.size(); ++k) {
        const THelpLink& l = links_[k];
        if (l.Line != i) continue;
        TAttr a = static_cast<int>(k) == selected_ ? selected : keyword;
        for (int c = l.Column; c < l.Column + l.Length; ++c)
          if (c - Delta.X >= 0 && c - Delta.X < Size.X) b.PutAttribute(c - Delta.X, a);
      }
    }
    WriteLine(0, row, Size.X, 1, b);
  }
}

void THelpViewer::HandleEvent(TEvent& event) {
  auto follow = [this] {
    if (selected_ < 0) return;
    history_.push_back(context_);
    SwitchToTopic(links_[static_cast<std::size_t>(selected_)].Target);
  };
  if (event.What == evKeyDown) {
    switch (event.KeyDown.KeyCode) {
      case kbTab: SelectLink(selected_ + 1); ClearEvent(event); return;
      case kbShiftTab: SelectLink(selected_ - 1); ClearEvent(event); return;
      case kbEnter: follow(); ClearEvent(event); return;
      case kbBack:
        if (!history_.empty()) {
          std::uint16_t back = history_.back();
          history_.pop_back();
          SwitchToTopic(back);
        }
        ClearEvent(event);
        return;
      default: break;
    }
  } else if (event.What == evMouseDown) {
    TPoint p = MakeLocal(event.Mouse.Where) + Delta;
    for (std::size_t k = 0; k < links_.size(); ++k) {
      const THelpLink& l = links_[k];
      if (l.Line == p.Y && p.X >= l.Column && p.X < l.Column + l.Length) {
        selected_ = static_cast<int>(k);
        follow();
        ClearEvent(event);
        return;
      }
    }
  }
  TScroller::HandleEvent(event);
}

THelpWindow::THelpWindow(const THelpFile* file, std::uint16_t context)
    : TWindow(TRect(0, 0, 60, 18), "Help", 0) {
  Options |= ofCentered;
  Palette = wpGrayWindow;
  TRect r = GetExtent();
  r.Grow(-1, -1);
  auto* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  auto* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  Viewer = Insert(std::make_unique<THelpViewer>(r, h, v, file, context));
}

std::string THelpWindow::GetTitle(int) {
  std::string t = Viewer != nullptr ? Viewer->TopicTitle() : std::string();
  return t.empty() ? Title : Title + ": " + t;
}

void THelpWindow::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
    ClearEvent(event);
    if (State & sfModal)
      EndModal(cmCancel);
    else
      Close();
  }
}

}  // namespace tv
