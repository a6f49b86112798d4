// The 6502's addressing modes by opcode, for the disassembler: the documented NMOS
// instructions with their standard modes; every other opcode is one byte without operand.
#pragma once

#include <array>
#include <cstdint>

namespace view {

// Mode codes; the two low bits give the length of most of them.
namespace amode {
constexpr std::uint8_t Implied = 1;
constexpr std::uint8_t ZeroPage = 2;
constexpr std::uint8_t Absolute = 3;
constexpr std::uint8_t IndirectX = 6;
constexpr std::uint8_t IndirectY = 10;
constexpr std::uint8_t ZeroPageX = 18;
constexpr std::uint8_t AbsoluteX = 19;
constexpr std::uint8_t ZeroPageY = 34;
constexpr std::uint8_t AbsoluteY = 35;
constexpr std::uint8_t Immediate = 66;
constexpr std::uint8_t Relative = 128;
}  // namespace amode

extern const std::array<std::uint8_t, 256> kAddressingModes;

// Instruction length of a mode code: relative and low bits 2 give 2, low bits 3 give 3.
constexpr int InstructionLength(std::uint8_t mode) {
  if (mode == amode::Relative || (mode & 3) == 2) return 2;
  return (mode & 3) == 3 ? 3 : 1;
}

}  // namespace view
