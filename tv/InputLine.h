// TInputLine: a one-line text field that scrolls sideways. Typing replaces the whole text
// right after the field got focus (it starts selected); Left/Right/Home/End move, Backspace
// and Del erase, Ins toggles overwrite, Ctrl-Y clears. A validator filters what may be typed
// and checks the final value when the dialog ends with anything but Cancel.
#pragma once

#include <memory>
#include <string>

#include "tv/Validator.h"
#include "tv/View.h"

namespace tv {

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator = nullptr);

  int MaxLen;  // in characters
  std::unique_ptr<TValidator> Validator;

  std::string Data() const { return ToUtf8(data_); }
  void SetData(const std::string& utf8);
  int CurPos() const { return curPos_; }
  bool AllSelected() const { return selStart_ == 0 && selEnd_ == static_cast<int>(data_.size()) && !data_.empty(); }
  void SelectAll(bool enable);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  bool Valid(std::uint16_t command) override;
  TPalette GetPalette() const override;

 private:
  void DeleteSelect();
  bool CheckValid(const std::u32string& candidate);
  void AdjustFirst();

  std::u32string data_;
  int curPos_ = 0;
  int firstPos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
};

}  // namespace tv
