#include "viewers/AsmLines.h"

#include <cstdio>

#include "viewers/Opcodes.h"

namespace view {

namespace {

// The line of each operand mode: address, opcode and operand bytes, mnemonic, operand (the
// high byte first for 16-bit operands).
struct OperandLine {
  std::uint8_t mode;
  const char* format;
};
constexpr OperandLine kOperandLines[] = {
    {amode::ZeroPage, " %04x: %02x %02x      %s $%02x"},
    {amode::IndirectX, " %04x: %02x %02x      %s($%02x,x)"},
    {amode::IndirectY, " %04x: %02x %02x      %s($%02x),y"},
    {amode::ZeroPageX, " %04x: %02x %02x      %s $%02x,x"},
    {amode::ZeroPageY, " %04x: %02x %02x      %s $%02x,y"},
    {amode::Immediate, " %04x: %02x %02x      %s#$%02x"},
    {amode::Absolute, " %04x: %02x %02x %02x   %s $%02x%02x"},
    {amode::AbsoluteX, " %04x: %02x %02x %02x   %s $%02x%02x,x"},
    {amode::AbsoluteY, " %04x: %02x %02x %02x   %s $%02x%02x,y"},
};
constexpr const char* kIndirectJump = " %04x: %02x %02x %02x   %s($%02x%02x)";

const char* OperandFormat(std::uint8_t mode) {
  for (const OperandLine& l : kOperandLines)
    if (l.mode == mode) return l.format;
  return "";
}

}  // namespace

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
  if (mode == amode::Relative) {
    const auto target = static_cast<std::uint16_t>(address + 2 + static_cast<std::int8_t>(lo));
    std::snprintf(line, sizeof line, " %04x: %02x %02x      %s $%04x", address, op, lo, m,
                  static_cast<unsigned>(target));
  } else if (length == 2) {
    std::snprintf(line, sizeof line, OperandFormat(mode), address, op, lo, m, lo);
  } else if (length == 3) {
    std::snprintf(line, sizeof line, op == 0x6C ? kIndirectJump : OperandFormat(mode), address,
                  op, lo, hi, m, hi, lo);
  } else {
    const bool accumulator = op == 0x0A || op == 0x2A || op == 0x4A || op == 0x6A;
    std::snprintf(line, sizeof line, accumulator ? " %04x: %02x         %sA" : " %04x: %02x         %s",
                  address, op, m);
  }
  return line;
}

void TAsmLines::BuildIndex(std::vector<std::int32_t>& starts) {
  for (std::int32_t pos = StartPos; pos < FileSize;
       pos += InstructionLength(kAddressingModes[ByteAt(pos)]))
    starts.push_back(pos);
}

void TAsmLines::C64Columns(int& first, int& last) const {
  first = 0;
  last = 0;
}

}  // namespace view
