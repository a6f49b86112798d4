// PETSCII bytes as the C64 screen shows them: the screen code the KERNAL's output routine
// puts into screen memory for a printed byte. Control codes (0-31, 128-159) come out as the
// reversed glyph of their letter, the way the C64 shows them inside quotes.
#pragma once

#include <cstdint>

constexpr std::uint8_t PetsciiToScreenCode(std::uint8_t c) {
  if (c < 32) return static_cast<std::uint8_t>(c + 128);
  if (c < 64) return c;
  if (c < 96) return static_cast<std::uint8_t>(c - 64);
  if (c < 128) return static_cast<std::uint8_t>(c - 32);
  if (c < 160) return static_cast<std::uint8_t>(c + 64);
  if (c < 192) return static_cast<std::uint8_t>(c - 64);
  if (c < 255) return static_cast<std::uint8_t>(c - 128);
  return 94;  // pi
}
