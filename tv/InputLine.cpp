// The input line.
#include "tv/InputLine.h"

#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TInputLine::TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator)
    : TView(bounds), MaxLen(maxLen), Validator(std::move(validator)) {
  State |= sfCursorVis;
  Options |= ofSelectable | ofFirstClick;
}

TPalette TInputLine::GetPalette() const { return pal::InputLine; }

void TInputLine::SetData(const std::string& utf8) {
  data_ = FromUtf8(utf8);
  if (static_cast<int>(data_.size()) > MaxLen) data_.resize(static_cast<std::size_t>(MaxLen));
  curPos_ = static_cast<int>(data_.size());
  firstPos_ = 0;
  SelectAll((State & sfSelected) != 0);
  AdjustFirst();
  DrawView();
}

void TInputLine::SelectAll(bool enable) {
  selStart_ = 0;
  selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
  curPos_ = static_cast<int>(data_.size());
  AdjustFirst();
  DrawView();
}

void TInputLine::AdjustFirst() {
  int visible = Size.X - 2;
  if (curPos_ < firstPos_) firstPos_ = curPos_;
  if (curPos_ - firstPos_ >= visible) firstPos_ = curPos_ - visible + 1;
  firstPos_ = std::max(firstPos_, 0);
  SetCursor(curPos_ - firstPos_ + 1, 0);
}

void TInputLine::Draw() {
  TAttr color = MapColor((State & sfFocused) ? 2 : 1);
  TDrawBuffer b;
  b.MoveChar(0, U' ', color, Size.X);
  std::u32string shown = data_.substr(std::min<std::size_t>(static_cast<std::size_t>(firstPos_), data_.size()));
  b.MoveStr(1, ToUtf8(shown), color, Size.X - 2);
  if (State & sfFocused) {
    TAttr sel = MapColor(3);
    for (int i = std::max(selStart_, firstPos_); i < selEnd_; ++i)
      if (i - firstPos_ + 1 < Size.X - 1) b.PutAttribute(i - firstPos_ + 1, sel);
  }
  if (firstPos_ > 0) b.MoveChar(0, U'◄', MapColor(4), 1);
  if (static_cast<int>(data_.size()) - firstPos_ > Size.X - 2) b.MoveChar(Size.X - 1, U'►', MapColor(4), 1);
  WriteLine(0, 0, Size.X, 1, b);
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if ((state & sfSelected) || ((state & sfActive) && (State & sfSelected))) SelectAll(enable);
}

bool TInputLine::CheckValid(const std::u32string& candidate) {
  if (static_cast<int>(candidate.size()) > MaxLen) return false;
  return Validator == nullptr || Validator->IsValidInput(ToUtf8(candidate));
}

void TInputLine::DeleteSelect() {
  if (selStart_ < selEnd_) {
    data_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
  }
  selStart_ = selEnd_ = 0;
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(State & sfSelected)) return;
  if (event.What == evMouseDown) {
    TPoint p = MakeLocal(event.Mouse.Where);
    curPos_ = std::clamp(p.X - 1 + firstPos_, 0, static_cast<int>(data_.size()));
    selStart_ = selEnd_ = 0;
    if (event.Mouse.DoubleClick) SelectAll(true);
    AdjustFirst();
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.What != evKeyDown) return;
  int len = static_cast<int>(data_.size());
  bool extendSel = (event.KeyDown.ControlKeyState & kbShift) != 0;
  int oldPos = curPos_;
  auto moveTo = [&](int pos) {
    curPos_ = std::clamp(pos, 0, len);
    if (extendSel) {
      int anchor = selStart_ == selEnd_ ? oldPos : (oldPos == selStart_ ? selEnd_ : selStart_);
      selStart_ = std::min(anchor, curPos_);
      selEnd_ = std::max(anchor, curPos_);
    } else {
      selStart_ = selEnd_ = 0;
    }
  };
  switch (event.KeyDown.KeyCode) {
    case kbLeft: moveTo(curPos_ - 1); break;
    case kbRight: moveTo(curPos_ + 1); break;
    case kbHome: moveTo(0); break;
    case kbEnd: moveTo(len); break;
    case kbBack:
      if (selStart_ < selEnd_) {
        DeleteSelect();
      } else if (curPos_ > 0) {
        std::u32string c = data_;
        c.erase(static_cast<std::size_t>(curPos_ - 1), 1);
        if (CheckValid(c)) {
          data_ = c;
          --curPos_;
        }
      }
      break;
    case kbDel:
      if (selStart_ < selEnd_) {
        DeleteSelect();
      } else if (curPos_ < len) {
        std::u32string c = data_;
        c.erase(static_cast<std::size_t>(curPos_), 1);
        if (CheckValid(c)) data_ = c;
      }
      break;
    case kbIns: SetState(sfCursorIns, !(State & sfCursorIns)); break;
    case kbCtrlY:
      data_.clear();
      curPos_ = 0;
      selStart_ = selEnd_ = 0;
      break;
    default: {
      char32_t ch = event.KeyDown.Text;
      if (ch == 0 && event.KeyDown.CharCode() >= 32 && event.KeyDown.CharCode() < 127)
        ch = event.KeyDown.CharCode();
      if (ch < 32 || ch == 127) return;  // not ours
      std::u32string c = data_;
      int sStart = selStart_, sEnd = selEnd_, pos = curPos_;
      if (sStart < sEnd) {
        c.erase(static_cast<std::size_t>(sStart), static_cast<std::size_t>(sEnd - sStart));
        pos = sStart;
      }
      if ((State & sfCursorIns) && pos < static_cast<int>(c.size()))
        c[static_cast<std::size_t>(pos)] = ch;
      else
        c.insert(static_cast<std::size_t>(pos), 1, ch);
      if (CheckValid(c)) {
        data_ = c;
        curPos_ = pos + 1;
        selStart_ = selEnd_ = 0;
      } else if (Validator != nullptr) {
        Validator->Error();
      }
      break;
    }
  }
  AdjustFirst();
  DrawView();
  ClearEvent(event);
}

bool TInputLine::Valid(std::uint16_t command) {
  if (command == cmValid || command == cmCancel || command == cmReleasedFocus || !Validator)
    return true;
  if (Validator->IsValid(Data())) return true;
  Validator->Error();
  Select();
  return false;
}

}  // namespace tv
