// Text in a window frame.
#include "ui/FrameText.h"

namespace ui {

TFrameText::TFrameText(const tv::TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {}

void TFrameText::SetText(std::string text) {
  Text = std::move(text);
  DrawView();
}

void TFrameText::Draw() {
  // Without a text the frame line beneath shows through instead of a gap of blanks.
  if (Text.empty()) return;
  tv::TDrawBuffer b;
  const tv::TAttr color = MapColor(1);
  b.MoveChar(0, U' ', color, Size.X);
  b.MoveStr(0, Text, color, Size.X);
  WriteLine(0, 0, Size.X, 1, b);
}

}  // namespace ui
