// The help window: shows the topic of a help context from a THelpFile, with its
// cross-references highlighted. Tab and Shift-Tab move between references, Enter or a click
// follows one, Backspace returns to the previous topic, Esc closes the window.
#pragma once

#include <vector>

#include "tv/HelpFile.h"
#include "tv/Scroller.h"
#include "tv/Window.h"

namespace tv {

class THelpViewer : public TScroller {
 public:
  THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
              const THelpFile* file, std::uint16_t context);

  void SwitchToTopic(std::uint16_t context);
  std::uint16_t Context() const { return context_; }
  int Selected() const { return selected_; }
  const std::vector<THelpLink>& Links() const { return links_; }
  std::string TopicTitle() const { return title_; }

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;

 private:
  void SelectLink(int index);
  const THelpFile* file_;
  std::uint16_t context_ = 0;
  std::string title_;
  std::vector<std::string> lines_;
  std::vector<THelpLink> links_;
  std::vector<std::uint16_t> history_;
  int selected_ = -1;
};

class THelpWindow : public TWindow {
 public:
  THelpWindow(const THelpFile* file, std::uint16_t context);
  THelpViewer* Viewer = nullptr;
  void HandleEvent(TEvent& event) override;
  std::string GetTitle(int maxSize) override;
};

}  // namespace tv
