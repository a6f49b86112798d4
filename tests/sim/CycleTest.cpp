// Cycle counts of every documented opcode, from the published opcode table, with and without
// a page crossing in the effective address, and the branch penalties.
#include <gtest/gtest.h>

#include "FlatMachine.h"

namespace {

enum Mode { Imp, Acc, Imm, Zp, ZpX, ZpY, Abs, AbX, AbY, Ind, IzX, IzY, Rel };

struct Opcode {
  std::uint8_t code;
  const char* name;
  Mode mode;
  std::uint32_t cycles;
  bool pagePenalty;  // "+": one more cycle when indexing crosses a page
};

// 151 documented opcodes; the count is checked below so a lost line cannot go unnoticed.
constexpr Opcode kDocumented[] = {
    {0x69, "ADC", Imm, 2, false}, {0x65, "ADC", Zp, 3, false},  {0x75, "ADC", ZpX, 4, false},
    {0x6D, "ADC", Abs, 4, false}, {0x7D, "ADC", AbX, 4, true},  {0x79, "ADC", AbY, 4, true},
    {0x61, "ADC", IzX, 6, false}, {0x71, "ADC", IzY, 5, true},  {0x29, "AND", Imm, 2, false},
    {0x25, "AND", Zp, 3, false},  {0x35, "AND", ZpX, 4, false}, {0x2D, "AND", Abs, 4, false},
    {0x3D, "AND", AbX, 4, true},  {0x39, "AND", AbY, 4, true},  {0x21, "AND", IzX, 6, false},
    {0x31, "AND", IzY, 5, true},  {0x0A, "ASL", Acc, 2, false}, {0x06, "ASL", Zp, 5, false},
    {0x16, "ASL", ZpX, 6, false}, {0x0E, "ASL", Abs, 6, false}, {0x1E, "ASL", AbX, 7, false},
    {0x90, "BCC", Rel, 2, true},  {0xB0, "BCS", Rel, 2, true},  {0xF0, "BEQ", Rel, 2, true},
    {0x24, "BIT", Zp, 3, false},  {0x2C, "BIT", Abs, 4, false}, {0x30, "BMI", Rel, 2, true},
    {0xD0, "BNE", Rel, 2, true},  {0x10, "BPL", Rel, 2, true},  {0x00, "BRK", Imp, 7, false},
    {0x50, "BVC", Rel, 2, true},  {0x70, "BVS", Rel, 2, true},  {0x18, "CLC", Imp, 2, false},
    {0xD8, "CLD", Imp, 2, false}, {0x58, "CLI", Imp, 2, false}, {0xB8, "CLV", Imp, 2, false},
    {0xC9, "CMP", Imm, 2, false}, {0xC5, "CMP", Zp, 3, false},  {0xD5, "CMP", ZpX, 4, false},
    {0xCD, "CMP", Abs, 4, false}, {0xDD, "CMP", AbX, 4, true},  {0xD9, "CMP", AbY, 4, true},
    {0xC1, "CMP", IzX, 6, false}, {0xD1, "CMP", IzY, 5, true},  {0xE0, "CPX", Imm, 2, false},
    {0xE4, "CPX", Zp, 3, false},  {0xEC, "CPX", Abs, 4, false}, {0xC0, "CPY", Imm, 2, false},
    {0xC4, "CPY", Zp, 3, false},  {0xCC, "CPY", Abs, 4, false}, {0xC6, "DEC", Zp, 5, false},
    {0xD6, "DEC", ZpX, 6, false}, {0xCE, "DEC", Abs, 6, false}, {0xDE, "DEC", AbX, 7, false},
    {0xCA, "DEX", Imp, 2, false}, {0x88, "DEY", Imp, 2, false}, {0x49, "EOR", Imm, 2, false},
    {0x45, "EOR", Zp, 3, false},  {0x55, "EOR", ZpX, 4, false}, {0x4D, "EOR", Abs, 4, false},
    {0x5D, "EOR", AbX, 4, true},  {0x59, "EOR", AbY, 4, true},  {0x41, "EOR", IzX, 6, false},
    {0x51, "EOR", IzY, 5, true},  {0xE6, "INC", Zp, 5, false},  {0xF6, "INC", ZpX, 6, false},
    {0xEE, "INC", Abs, 6, false}, {0xFE, "INC", AbX, 7, false}, {0xE8, "INX", Imp, 2, false},
    {0xC8, "INY", Imp, 2, false}, {0x4C, "JMP", Abs, 3, false}, {0x6C, "JMP", Ind, 5, false},
    {0x20, "JSR", Abs, 6, false}, {0xA9, "LDA", Imm, 2, false}, {0xA5, "LDA", Zp, 3, false},
    {0xB5, "LDA", ZpX, 4, false}, {0xAD, "LDA", Abs, 4, false}, {0xBD, "LDA", AbX, 4, true},
    {0xB9, "LDA", AbY, 4, true},  {0xA1, "LDA", IzX, 6, false}, {0xB1, "LDA", IzY, 5, true},
    {0xA2, "LDX", Imm, 2, false}, {0xA6, "LDX", Zp, 3, false},  {0xB6, "LDX", ZpY, 4, false},
    {0xAE, "LDX", Abs, 4, false}, {0xBE, "LDX", AbY, 4, true},  {0xA0, "LDY", Imm, 2, false},
    {0xA4, "LDY", Zp, 3, false},  {0xB4, "LDY", ZpX, 4, false}, {0xAC, "LDY", Abs, 4, false},
    {0xBC, "LDY", AbX, 4, true},  {0x4A, "LSR", Acc, 2, false}, {0x46, "LSR", Zp, 5, false},
    {0x56, "LSR", ZpX, 6, false}, {0x4E, "LSR", Abs, 6, false}, {0x5E, "LSR", AbX, 7, false},
    {0xEA, "NOP", Imp, 2, false}, {0x09, "ORA", Imm, 2, false}, {0x05, "ORA", Zp, 3, false},
    {0x15, "ORA", ZpX, 4, false}, {0x0D, "ORA", Abs, 4, false}, {0x1D, "ORA", AbX, 4, true},
    {0x19, "ORA", AbY, 4, true},  {0x01, "ORA", IzX, 6, false}, {0x11, "ORA", IzY, 5, true},
    {0x48, "PHA", Imp, 3, false}, {0x08, "PHP", Imp, 3, false}, {0x68, "PLA", Imp, 4, false},
    {0x28, "PLP", Imp, 4, false}, {0x2A, "ROL", Acc, 2, false}, {0x26, "ROL", Zp, 5, false},
    {0x36, "ROL", ZpX, 6, false}, {0x2E, "ROL", Abs, 6, false}, {0x3E, "ROL", AbX, 7, false},
    {0x6A, "ROR", Acc, 2, false}, {0x66, "ROR", Zp, 5, false},  {0x76, "ROR", ZpX, 6, false},
    {0x6E, "ROR", Abs, 6, false}, {0x7E, "ROR", AbX, 7, false}, {0x40, "RTI", Imp, 6, false},
    {0x60, "RTS", Imp, 6, false}, {0xE9, "SBC", Imm, 2, false}, {0xE5, "SBC", Zp, 3, false},
    {0xF5, "SBC", ZpX, 4, false}, {0xED, "SBC", Abs, 4, false}, {0xFD, "SBC", AbX, 4, true},
    {0xF9, "SBC", AbY, 4, true},  {0xE1, "SBC", IzX, 6, false}, {0xF1, "SBC", IzY, 5, true},
    {0x38, "SEC", Imp, 2, false}, {0xF8, "SED", Imp, 2, false}, {0x78, "SEI", Imp, 2, false},
    {0x85, "STA", Zp, 3, false},  {0x95, "STA", ZpX, 4, false}, {0x8D, "STA", Abs, 4, false},
    {0x9D, "STA", AbX, 5, false}, {0x99, "STA", AbY, 5, false}, {0x81, "STA", IzX, 6, false},
    {0x91, "STA", IzY, 6, false}, {0x86, "STX", Zp, 3, false},  {0x96, "STX", ZpY, 4, false},
    {0x8E, "STX", Abs, 4, false}, {0x84, "STY", Zp, 3, false},  {0x94, "STY", ZpX, 4, false},
    {0x8C, "STY", Abs, 4, false}, {0xAA, "TAX", Imp, 2, false}, {0xA8, "TAY", Imp, 2, false},
    {0xBA, "TSX", Imp, 2, false}, {0x8A, "TXA", Imp, 2, false}, {0x9A, "TXS", Imp, 2, false},
    {0x98, "TYA", Imp, 2, false},
};

// Runs `code` once with its operand pointing at $1280 + index ($12F8 + index when `cross`).
std::uint32_t CyclesOf(const Opcode& op, bool cross) {
  FlatMachine m;
  const std::uint16_t base = cross ? 0x12F8 : 0x1280;
  m.cpu.x = m.cpu.y = 0x10;
  m.cpu.s = 0xF0;
  m.cpu.pc = 0x0400;
  m.Load(0x0080, {static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(base >> 8)});
  m.Load(0x0090, {static_cast<std::uint8_t>(base), static_cast<std::uint8_t>(base >> 8)});
  const bool zeroPage = op.mode == Zp || op.mode == ZpX || op.mode == ZpY || op.mode == IzY;
  m.Load(0x0400, {op.code, zeroPage ? std::uint8_t{0x80} : static_cast<std::uint8_t>(base),
                  static_cast<std::uint8_t>(base >> 8)});
  if (op.mode == IzX) m.ram[0x0401] = 0x80;  // ($80,X) reads its pointer from $90
  return m.cpu.Step();
}

TEST(M6502Cycles, EveryDocumentedOpcodeWithAndWithoutPageCrossing) {
  ASSERT_EQ(std::size(kDocumented), 151u);
  for (const Opcode& op : kDocumented) {
    if (op.mode == Rel) continue;
    EXPECT_EQ(CyclesOf(op, false), op.cycles) << op.name << " $" << std::hex << int{op.code};
    EXPECT_EQ(CyclesOf(op, true), op.cycles + (op.pagePenalty ? 1 : 0))
        << op.name << " $" << std::hex << int{op.code} << " crossing a page";
  }
}

TEST(M6502Cycles, BranchesCostOneMoreWhenTakenAndTwoMoreAcrossAPage) {
  struct Branch {
    std::uint8_t code;
    std::uint8_t takenWhen;  // status bits that make it branch
  };
  const Branch branches[] = {{0x10, 0}, {0x30, sim::M6502::kN}, {0x50, 0}, {0x70, sim::M6502::kV},
                             {0x90, 0}, {0xB0, sim::M6502::kC}, {0xD0, 0}, {0xF0, sim::M6502::kZ}};
  const std::uint8_t flagOf[] = {sim::M6502::kN, sim::M6502::kV, sim::M6502::kC, sim::M6502::kZ};
  for (int i = 0; i < 8; ++i) {
    const Branch& b = branches[i];
    const std::uint8_t flag = flagOf[i / 2];
    const auto notTaken = static_cast<std::uint8_t>(b.takenWhen ? 0 : flag);
    const auto taken = static_cast<std::uint8_t>(b.takenWhen ? flag : 0);
    struct Run {
      std::uint16_t at;
      std::uint8_t status, offset;
      std::uint32_t cycles;
      std::uint16_t endPc;
    };
    const Run runs[] = {
        {0x0400, notTaken, 0x10, 2, 0x0402},
        {0x0400, taken, 0x10, 3, 0x0412},
        {0x04F0, taken, 0x20, 4, 0x0512},  // forward into the next page
        {0x0400, taken, 0xF0, 4, 0x03F2},  // backward into the previous page
    };
    for (const Run& r : runs) {
      FlatMachine m;
      m.cpu.pc = r.at;
      m.cpu.p = static_cast<std::uint8_t>(sim::M6502::kU | r.status);
      m.Load(r.at, {b.code, r.offset});
      EXPECT_EQ(m.cpu.Step(), r.cycles) << std::hex << "opcode $" << int{b.code} << " at $" << r.at;
      EXPECT_EQ(m.cpu.pc, r.endPc) << std::hex << "opcode $" << int{b.code} << " at $" << r.at;
    }
  }
}

}  // namespace
