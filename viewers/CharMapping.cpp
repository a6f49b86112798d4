#include "viewers/CharMapping.h"

#include "model/Petscii.h"

namespace view {

namespace {

// A C64 byte written in PC characters: shifted letters and graphics fold onto the plain ones.
std::uint8_t PetsciiAsPc(std::uint8_t c) {
  if (c < 32) return 32;
  if (c >= 192 && c <= 223) return static_cast<std::uint8_t>(c - 96);
  if (c >= 224 && c <= 254) return static_cast<std::uint8_t>(c - 64);
  if (c == 255) return 126;
  return c;
}

std::uint8_t SwapCase(std::uint8_t c) {
  if (c >= 97 && c <= 122) return static_cast<std::uint8_t>(c - 32);
  if (c >= 65 && c <= 90) return static_cast<std::uint8_t>(c + 32);
  return c;
}

// A screen code written in PC characters, for set 1 or set 2.
std::uint8_t ScreenAsPc(std::uint8_t c, int set) {
  c = static_cast<std::uint8_t>(c & 0x7F);
  if (c < 32) return static_cast<std::uint8_t>(c + (set == 2 ? 96 : 64));
  if (c == 94) return 227;  // pi
  if (c == 96) return 32;
  if (set == 2 && c == 122) return 251;  // check mark
  return c;
}

}  // namespace

std::uint8_t MapChar(int mode, std::uint8_t c) {
  switch (mode) {
    case 2:
    case 3: {
      const std::uint8_t s = PetsciiToScreenCode(c);
      return s == 96 ? 32 : s;
    }
    case 4: return PetsciiAsPc(c);
    case 5: return SwapCase(PetsciiAsPc(c));
    case 6:
    case 7: return c;
    case 8: return ScreenAsPc(c, 1);
    case 9: return ScreenAsPc(c, 2);
    default: return c < 32 ? 32 : c;
  }
}

void AppendName(std::string& line, int mode, const std::string& name) {
  for (char ch : name) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
    line.push_back(static_cast<char>(MapChar(mode, c)));
  }
}

}  // namespace view
