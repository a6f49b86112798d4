// One event: a key, a mouse action, a command or a broadcast. Only the part that belongs to
// `What` is meaningful.
#pragma once

#include <cstdint>

#include "tv/Geometry.h"

namespace tv {

struct MouseEventType {
  TPoint Where;            // screen position
  std::uint8_t Buttons = 0;
  std::uint8_t Wheel = 0;  // mwUp / mwDown for evMouseWheel
  bool DoubleClick = false;
};

struct KeyDownEvent {
  std::uint16_t KeyCode = 0;
  std::uint8_t ControlKeyState = 0;  // kbShift, kbCtrlShift, kbAltShift bits
  char32_t Text = 0;                 // the character typed (Unicode), 0 for other keys
  std::uint8_t CharCode() const { return static_cast<std::uint8_t>(KeyCode & 0xFF); }
  std::uint8_t ScanCode() const { return static_cast<std::uint8_t>(KeyCode >> 8); }
};

struct MessageEvent {
  std::uint16_t Command = 0;
  void* InfoPtr = nullptr;
  long InfoLong = 0;
};

struct TEvent {
  std::uint16_t What = 0;
  MouseEventType Mouse;
  KeyDownEvent KeyDown;
  MessageEvent Message;

  static TEvent Key(std::uint16_t code, std::uint8_t shift = 0, char32_t text = 0) {
    TEvent e;
    e.What = 0x0010;
    e.KeyDown = {code, shift, text};
    return e;
  }
  static TEvent Command(std::uint16_t what, std::uint16_t command, void* info = nullptr) {
    TEvent e;
    e.What = what;
    e.Message.Command = command;
    e.Message.InfoPtr = info;
    return e;
  }
};

}  // namespace tv
