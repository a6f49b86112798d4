// Decimal-mode ADC and SBC against a reference model of the NMOS chip, for every pair of
// operands with the carry clear and set, valid BCD or not.
//
// The model follows the sequences Bruce Clark published after checking all 131,072 cases on
// NMOS hardware: the accumulator from the adjusted sum, N and V from the same sum computed
// with signed high digits before the final adjust, Z from the binary sum; SBC adjusts only
// the accumulator and keeps every flag of binary subtraction.
#include <gtest/gtest.h>

#include "FlatMachine.h"

namespace {

using sim::M6502;

struct Result {
  std::uint8_t a;
  std::uint8_t flags;  // N V Z C only
};

Result ReferenceAdc(int a, int b, int c) {
  int lo = (a & 0x0F) + (b & 0x0F) + c;
  if (lo >= 0x0A) lo = ((lo + 0x06) & 0x0F) + 0x10;
  int sum = (a & 0xF0) + (b & 0xF0) + lo;
  const int signedSum =
      static_cast<std::int8_t>(a & 0xF0) + static_cast<std::int8_t>(b & 0xF0) + lo;
  if (sum >= 0xA0) sum += 0x60;
  int flags = 0;
  if (signedSum & 0x80) flags |= M6502::kN;
  if (signedSum < -128 || signedSum > 127) flags |= M6502::kV;
  if (((a + b + c) & 0xFF) == 0) flags |= M6502::kZ;
  if (sum >= 0x100) flags |= M6502::kC;
  return {static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(flags)};
}

Result ReferenceSbc(int a, int b, int c) {
  int lo = (a & 0x0F) - (b & 0x0F) + c - 1;
  if (lo < 0) lo = ((lo - 0x06) & 0x0F) - 0x10;
  int diff = (a & 0xF0) - (b & 0xF0) + lo;
  if (diff < 0) diff -= 0x60;
  const int binary = a - b + c - 1;
  const int signedDiff = static_cast<std::int8_t>(a) - static_cast<std::int8_t>(b) + c - 1;
  int flags = 0;
  if (binary & 0x80) flags |= M6502::kN;
  if (signedDiff < -128 || signedDiff > 127) flags |= M6502::kV;
  if ((binary & 0xFF) == 0) flags |= M6502::kZ;
  if (binary >= 0) flags |= M6502::kC;
  return {static_cast<std::uint8_t>(diff), static_cast<std::uint8_t>(flags)};
}

void CheckAll(std::uint8_t opcode, Result (*reference)(int, int, int)) {
  constexpr std::uint8_t kNVZC = M6502::kN | M6502::kV | M6502::kZ | M6502::kC;
  FlatMachine m;
  int failures = 0;
  for (int c = 0; c < 2; ++c) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        m.cpu.pc = 0x0400;
        m.Load(0x0400, {opcode, static_cast<std::uint8_t>(b)});
        m.cpu.a = static_cast<std::uint8_t>(a);
        // The other flags start opposite to the expected ones, so a flag left alone shows.
        const Result want = reference(a, b, c);
        m.cpu.p = static_cast<std::uint8_t>(M6502::kU | M6502::kD |
                                            (~want.flags & kNVZC & ~M6502::kC) | c);
        m.cpu.Step();
        const Result got{m.cpu.a, static_cast<std::uint8_t>(m.cpu.p & kNVZC)};
        if ((got.a != want.a || got.flags != want.flags) && ++failures <= 10) {
          ADD_FAILURE() << std::hex << "opcode $" << int{opcode} << " A=$" << a << " M=$" << b
                        << " C=" << c << ": got A=$" << int{got.a} << " NVZC flags $"
                        << int{got.flags} << ", want A=$" << int{want.a} << " flags $"
                        << int{want.flags};
        }
        EXPECT_TRUE(m.cpu.p & M6502::kD);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(M6502Decimal, AdcMatchesTheNmosChipForEveryOperandPair) {
  CheckAll(0x69, ReferenceAdc);
}
TEST(M6502Decimal, SbcMatchesTheNmosChipForEveryOperandPair) {
  CheckAll(0xE9, ReferenceSbc);
}

TEST(M6502Decimal, DecimalModeCostsNoExtraCycle) {
  FlatMachine m;
  m.cpu.pc = 0x0400;
  m.cpu.p = M6502::kU | M6502::kD;
  m.Load(0x0400, {0x69, 0x19, 0xE9, 0x01});
  EXPECT_EQ(m.cpu.Step(), 2u);
  EXPECT_EQ(m.cpu.Step(), 2u);
}

}  // namespace
