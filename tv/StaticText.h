// TStaticText: text in a dialog, wrapped at word boundaries. A line that starts with
// character 3 is centred; "\r" or "\n" starts a new line. TLabel: a one-line text tied to a
// control; its hot key or a click focuses that control, and it lights up while it has focus.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tv/View.h"

namespace tv {

constexpr char kCentreMark = '\x03';

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text);
  std::string Text;
  void Draw() override;
  TPalette GetPalette() const override;
  virtual std::string GetText() const { return Text; }
  // The lines the text is shown in at a given width (the layout Draw uses).
  static std::vector<std::pair<std::string, bool>> Layout(const std::string& text, int width);
};

class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string text, TView* link);
  TView* Link;
  bool Light = false;
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
};

}  // namespace tv
