// The Enter broadcast of TNotifyInputLine.
#include "ui/NotifyInputLine.h"

#include "tv/Commands.h"
#include "tv/Keys.h"

namespace ui {

TNotifyInputLine::TNotifyInputLine(const tv::TRect& bounds, int maxLen, std::uint16_t command,
                                   std::unique_ptr<tv::TValidator> validator)
    : TInputLine(bounds, maxLen, std::move(validator)), Command(command) {}

void TNotifyInputLine::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evKeyDown && event.KeyDown.KeyCode == tv::kbEnter) {
    // When the dialog took the notice, Enter has done its work: it must not also press the
    // default button (or, queued, the default button of the next dialog).
    if (tv::Message(TopView(), tv::evBroadcast, Command, this) != nullptr) {
      ClearEvent(event);
      return;
    }
  }
  TInputLine::HandleEvent(event);
}

}  // namespace ui
