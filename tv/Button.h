// TButton: a push button with a shadow. Its hot key (between tildes), a click, Space while it
// has focus, or Enter in the dialog when it is the default button press it; pressing posts its
// command (or broadcasts it with bfBroadcast). A disabled command greys the button.
#pragma once

#include <string>

#include "tv/View.h"

namespace tv {

enum : std::uint8_t { bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04,
                      bfGrabFocus = 0x08 };

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

  std::string Title;
  std::uint16_t Command;
  std::uint8_t Flags;
  bool AmDefault;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  virtual void Press();

 private:
  void DrawState(bool down);
  bool down_ = false;
};

}  // namespace tv
