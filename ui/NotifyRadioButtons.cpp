// The change broadcast of TNotifyRadioButtons.
#include "ui/NotifyRadioButtons.h"

#include "tv/Commands.h"

namespace ui {

TNotifyRadioButtons::TNotifyRadioButtons(const tv::TRect& bounds, std::vector<std::string> items,
                                         std::uint16_t command)
    : tv::TRadioButtons(bounds, std::move(items)), Command(command) {}

void TNotifyRadioButtons::HandleEvent(tv::TEvent& event) {
  tv::TRadioButtons::HandleEvent(event);
  if (Value != LastValue) {
    LastValue = Value;
    Notify();
  }
}

void TNotifyRadioButtons::SetValue(std::uint32_t v) {
  tv::TRadioButtons::SetValue(v);
  LastValue = v;
  Notify();
}

void TNotifyRadioButtons::Notify() {
  if (tv::TView* top = TopView()) tv::Message(top, tv::evBroadcast, Command, this);
}

}  // namespace ui
