// TScrollBar: a vertical (width 1) or horizontal bar with arrows, a page area and an
// indicator. Every change of its value is broadcast to the owner as cmScrollBarChanged with
// the bar as info pointer.
#pragma once

#include "tv/View.h"

namespace tv {

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  int Value = 0;
  int MinVal = 0;
  int MaxVal = 0;
  int PgStep = 1;
  int ArStep = 1;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  void SetParams(int value, int min, int max, int pgStep, int arStep);
  void SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }
  void SetStep(int pgStep, int arStep) { SetParams(Value, MinVal, MaxVal, pgStep, arStep); }
  void SetValue(int value) { SetParams(value, MinVal, MaxVal, PgStep, ArStep); }
  virtual void ScrollDraw();
  bool Vertical() const { return Size.X == 1; }

 private:
  int Length() const { return (Vertical() ? Size.Y : Size.X) - 2; }
  int IndicatorPos() const;
};

}  // namespace tv
