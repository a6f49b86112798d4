// TNotifyInputLine: an input line that tells its dialog when the user presses Enter in it, by
// broadcasting its command (with itself as info) through the modal view. Dialogs use it to
// move on to the next field or to act as if a button was pressed.
#pragma once

#include <cstdint>
#include <memory>

#include "tv/InputLine.h"

namespace ui {

class TNotifyInputLine : public tv::TInputLine {
 public:
  TNotifyInputLine(const tv::TRect& bounds, int maxLen, std::uint16_t command,
                   std::unique_ptr<tv::TValidator> validator = nullptr);
  std::uint16_t Command;
  void HandleEvent(tv::TEvent& event) override;
};

}  // namespace ui
