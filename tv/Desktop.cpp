// The desktop and its background.
#include "tv/Desktop.h"

#include "tv/Palettes.h"

namespace tv {

TBackground::TBackground(const TRect& bounds, char32_t pattern)
    : TView(bounds), Pattern(pattern) {
  GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, Pattern, MapColor(1), Size.X);
  WriteLine(0, 0, Size.X, Size.Y, b);
}

TPalette TBackground::GetPalette() const { return pal::Background; }

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  Background = Insert(std::make_unique<TBackground>(GetExtent(), U'░'));
}

void TDesktop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.What != evCommand) return;
  switch (event.Message.Command) {
    case cmNext:
      if (Valid(cmReleasedFocus)) SelectNext(false);
      ClearEvent(event);
      break;
    case cmPrev:
      if (Valid(cmReleasedFocus) && Current != nullptr) {
        // Send the current window to the back, just in front of the background.
        TView* w = Current;
        PutInFrontOf(w, Background);
        SelectNext(true);
        if (Current == w) SelectNext(false);
      }
      ClearEvent(event);
      break;
  }
}

}  // namespace tv
