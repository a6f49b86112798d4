// Key codes in the classic 16-bit form: scan code in the high byte, character in the low byte
// (0x011B Esc, 0x1C0D Enter, 0x5300 Del, 0x3D00 F3, 0x2D00 Alt-X). Backends translate terminal
// keys into these; views compare against them.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

enum : std::uint16_t {
  kbNoKey = 0x0000,
  kbEsc = 0x011B, kbBack = 0x0E08, kbTab = 0x0F09, kbShiftTab = 0x0F00, kbEnter = 0x1C0D,
  kbCtrlEnter = 0x1C0A, kbSpace = 0x3920,
  kbUp = 0x4800, kbDown = 0x5000, kbLeft = 0x4B00, kbRight = 0x4D00,
  kbHome = 0x4700, kbEnd = 0x4F00, kbPgUp = 0x4900, kbPgDn = 0x5100,
  kbIns = 0x5200, kbDel = 0x5300,
  kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlHome = 0x7700, kbCtrlEnd = 0x7500,
  kbCtrlPgUp = 0x8400, kbCtrlPgDn = 0x7600,
  kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
  kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
  kbF11 = 0x8500, kbF12 = 0x8600,
  kbShiftF1 = 0x5400, kbShiftF3 = 0x5600, kbShiftF10 = 0x5D00,
  kbCtrlF1 = 0x5E00, kbCtrlF10 = 0x6700,
  kbAltF1 = 0x6800, kbAltF3 = 0x6A00, kbAltF10 = 0x7100,
  kbAltX = 0x2D00, kbAltS = 0x1F00, kbAltU = 0x1600,
  kbCtrlY = 0x1519,
};

// Shift state bits that come with a key (the BIOS keyboard flags' order).
enum : std::uint8_t {
  kbRightShift = 0x01, kbLeftShift = 0x02, kbShift = 0x03, kbCtrlShift = 0x04, kbAltShift = 0x08,
};

// Scan code of an ASCII character on the standard PC layout (0 when it has none).
std::uint8_t ScanCodeOf(char ch);
// The classic key code of a plain printable ASCII character ('a' gives 0x1E61).
std::uint16_t KeyCodeOf(char ch);
// Alt with a letter or digit (Alt-X 0x2D00, Alt-1 0x7800); 0 when there is none.
std::uint16_t AltCodeOf(char ch);
// The letter or digit an Alt key code stands for, upper case; 0 when none.
char AltCharOf(std::uint16_t keyCode);
// Ctrl with a letter: Ctrl-A is 0x1E01.
std::uint16_t CtrlCodeOf(char letter);
// F1..F12 with a modifier: 0 plain, 1 Shift, 2 Ctrl, 3 Alt (F11/F12 only plain).
std::uint16_t FunctionKeyCode(int n, int modifier);

}  // namespace tv

namespace tv {
// A key written by name ("F3", "Shift-F3", "Alt-X", "Del", "Enter") or as a number ("0x3D00");
// 0 when the name is not known.
std::uint16_t KeyFromName(const std::string& name);
}  // namespace tv
