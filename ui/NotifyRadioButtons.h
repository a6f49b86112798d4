// TNotifyRadioButtons: radio buttons that tell their dialog at once when the choice changes,
// by broadcasting their command (with themselves as info) through the modal view.
#pragma once

#include <cstdint>

#include "tv/Cluster.h"

namespace ui {

class TNotifyRadioButtons : public tv::TRadioButtons {
 public:
  TNotifyRadioButtons(const tv::TRect& bounds, std::vector<std::string> items,
                      std::uint16_t command);
  std::uint16_t Command;
  std::uint32_t LastValue = 0;

  void HandleEvent(tv::TEvent& event) override;
  // Sets the choice and tells the dialog, as a change by the user does.
  void SetValue(std::uint32_t v);

 private:
  void Notify();
};

}  // namespace ui
