#include "viewers/AsmLines.h"

#include <cstdio>

#include "viewers/Opcodes.h"

namespace view {

std::string TAsmLines::FormatLine(std::int32_t& pos) const {
  if (pos >= FileSize) return {};
  const std::uint16_t address = AddressOf(pos);
  const std::uint8_t op = ByteAt(pos);
  const std::uint8_t mode = kAddressingModes[op];
  const int length = InstructionLength(mode);
  if (pos + length > FileSize) {
    pos = FileSize;
    return {};
  }
  const unsigned lo = ByteAt(pos + 1);
  const unsigned hi = ByteAt(pos + 2);
  pos += length;
  const std::string mnemonic = Text(static_cast<std::uint16_t>(1000 + op)) + " ";
  const char* m = mnemonic.c_str();
  char line[96];
  switch (mode) {
    case amode::ZeroPage:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s $%02x", address, op, lo, m, lo);
      break;
    case amode::Absolute:
      std::snprintf(line, sizeof line,
                    op == 0x6C ? " %04x: %02x %02x %02x   %s($%02x%02x)"
                               : " %04x: %02x %02x %02x   %s $%02x%02x",
                    address, op, lo, hi, m, hi, lo);
      break;
    case amode::IndirectX:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s($%02x,x)", address, op, lo, m, lo);
      break;
    case amode::IndirectY:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s($%02x),y", address, op, lo, m, lo);
      break;
    case amode::ZeroPageX:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s $%02x,x", address, op, lo, m, lo);
      break;
    case amode::AbsoluteX:
      std::snprintf(line, sizeof line, " %04x: %02x %02x %02x   %s $%02x%02x,x", address, op, lo,
                    hi, m, hi, lo);
      break;
    case amode::ZeroPageY:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s $%02x,y", address, op, lo, m, lo);
      break;
    case amode::AbsoluteY:
      std::snprintf(line, sizeof line, " %04x: %02x %02x %02x   %s $%02x%02x,y", address, op, lo,
                    hi, m, hi, lo);
      break;
    case amode::Immediate:
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s#$%02x", address, op, lo, m, lo);
      break;
    case amode::Relative: {
      const auto target = static_cast<std::uint16_t>(address + 2 + static_cast<std::int8_t>(lo));
      std::snprintf(line, sizeof line, " %04x: %02x %02x      %s $%04x", address, op, lo, m,
                    static_cast<unsigned>(target));
      break;
    }
    default: {
      const bool accumulator = op == 0x0A || op == 0x2A || op == 0x4A || op == 0x6A;
      std::snprintf(line, sizeof line, accumulator ? " %04x: %02x         %sA" : " %04x: %02x         %s",
                    address, op, m);
      break;
    }
  }
  return line;
}

void TAsmLines::C64Columns(int& first, int& last) const {
  first = 0;
  last = 0;
}

}  // namespace view
