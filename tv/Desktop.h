// TBackground (the patterned desktop) and TDesktop, the group that holds the windows.
#pragma once

#include "tv/Group.h"

namespace tv {

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, char32_t pattern);
  char32_t Pattern;
  void Draw() override;
  TPalette GetPalette() const override;
};

class TDesktop : public TGroup {
 public:
  explicit TDesktop(const TRect& bounds);
  TBackground* Background = nullptr;
  void HandleEvent(TEvent& event) override;
};

}  // namespace tv
