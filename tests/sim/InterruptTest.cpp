// Reset, IRQ, NMI, BRK, the SO pin and the JAM opcodes of the 6502 core.
#include <gtest/gtest.h>

#include "FlatMachine.h"

namespace {

using sim::M6502;

// A machine whose vectors point at distinct handlers, running a field of NOPs from $0400.
struct Vectored : FlatMachine {
  Vectored() {
    for (int i = 0x0400; i < 0x0500; ++i) ram[static_cast<std::size_t>(i)] = 0xEA;
    Load(0xFFFA, {0x00, 0x90, 0x00, 0x04, 0x00, 0xA0});  // NMI $9000, RESET $0400, IRQ $A000
    cpu.Reset();
  }
  std::uint8_t Stacked(int depth) const {
    return ram[0x100u + static_cast<unsigned>(cpu.s + depth)];
  }
};

TEST(M6502Interrupts, ResetTakesSevenCyclesAndLeavesTheStackAtFD) {
  Vectored m;
  EXPECT_EQ(m.cpu.Cycles(), 7u);
  EXPECT_EQ(m.cpu.pc, 0x0400);
  EXPECT_EQ(m.cpu.s, 0xFD);
  EXPECT_TRUE(m.cpu.p & M6502::kI);
}

TEST(M6502Interrupts, IrqWaitsForIAndPushesPcAndStatusWithBreakClear) {
  Vectored m;
  m.cpu.SetIrq(true);
  m.cpu.Step();
  EXPECT_EQ(m.cpu.pc, 0x0401) << "masked by I after reset";
  m.cpu.p = M6502::kU | M6502::kD;  // NMOS keeps D on entry
  m.cpu.Step();  // the flag was changed outside an instruction; the next poll sees it
  EXPECT_EQ(m.cpu.pc, 0x0402);
  EXPECT_EQ(m.cpu.Step(), 7u);
  EXPECT_EQ(m.cpu.pc, 0xA000);
  EXPECT_EQ(m.Stacked(1), M6502::kU | M6502::kD) << "B clear, bit 5 set";
  EXPECT_EQ(m.Stacked(2), 0x02);
  EXPECT_EQ(m.Stacked(3), 0x04);
  EXPECT_TRUE(m.cpu.p & M6502::kI);
  EXPECT_TRUE(m.cpu.p & M6502::kD);
}

TEST(M6502Interrupts, CliLetsOneMoreInstructionRunBeforeThePendingIrq) {
  Vectored m;
  m.Load(0x0400, {0x58, 0xEA, 0x78});  // CLI, NOP, SEI
  m.cpu.SetIrq(true);
  m.cpu.Step();  // CLI
  m.cpu.Step();  // NOP still runs
  EXPECT_EQ(m.cpu.pc, 0x0402);
  m.cpu.Step();
  EXPECT_EQ(m.cpu.pc, 0xA000);
}

TEST(M6502Interrupts, IrqArrivingDuringSeiIsStillTakenAfterIt) {
  Vectored m;
  m.Load(0x0400, {0x58, 0xEA, 0x78, 0xEA});  // CLI, NOP, SEI, NOP
  m.cpu.Step();
  m.cpu.Step();
  m.cpu.SetIrq(true);
  m.cpu.Step();  // SEI: its poll saw I clear
  m.cpu.Step();
  EXPECT_EQ(m.cpu.pc, 0xA000);
  EXPECT_TRUE(m.Stacked(1) & M6502::kI) << "the pushed status already has I from SEI";
}

TEST(M6502Interrupts, NmiIsTakenOncePerAssertionEvenWithIrqsMasked) {
  Vectored m;
  m.cpu.SetNmi(true);
  EXPECT_EQ(m.cpu.Step(), 7u);
  EXPECT_EQ(m.cpu.pc, 0x9000);
  m.Load(0x9000, {0xEA, 0xEA});
  m.cpu.Step();
  EXPECT_EQ(m.cpu.pc, 0x9001) << "a held NMI line does not fire again";
  m.cpu.SetNmi(false);
  m.cpu.SetNmi(true);
  m.cpu.Step();
  EXPECT_EQ(m.cpu.pc, 0x9000);
}

TEST(M6502Interrupts, BrkSkipsItsPaddingByteAndRtiReturnsPastIt) {
  Vectored m;
  m.Load(0x0400, {0x00, 0xFF, 0xEA});
  m.Load(0xA000, {0x40});  // RTI
  m.cpu.p = M6502::kU | M6502::kC;
  EXPECT_EQ(m.cpu.Step(), 7u);
  EXPECT_EQ(m.cpu.pc, 0xA000);
  EXPECT_EQ(m.Stacked(1), M6502::kU | M6502::kB | M6502::kC);
  EXPECT_EQ(m.cpu.Step(), 6u);
  EXPECT_EQ(m.cpu.pc, 0x0402);
  EXPECT_EQ(m.cpu.p, M6502::kU | M6502::kC) << "B is not a register bit";
}

TEST(M6502Interrupts, SoSetsOverflowOnlyWhenItBecomesAsserted) {
  Vectored m;
  m.Load(0x0400, {0xB8, 0xB8});  // CLV, CLV
  m.cpu.SetSo(true);
  EXPECT_TRUE(m.cpu.p & M6502::kV);
  m.cpu.Step();
  m.cpu.SetSo(true);
  EXPECT_FALSE(m.cpu.p & M6502::kV) << "held asserted: no new edge";
  m.cpu.SetSo(false);
  m.cpu.SetSo(true);
  EXPECT_TRUE(m.cpu.p & M6502::kV);
}

TEST(M6502Interrupts, JamHaltsUntilResetWhileTheClockRuns) {
  for (int jam : {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2}) {
    Vectored m;
    m.ram[0x0400] = static_cast<std::uint8_t>(jam);
    m.cpu.Step();
    EXPECT_TRUE(m.cpu.Jammed()) << std::hex << jam;
    m.cpu.SetNmi(true);
    EXPECT_EQ(m.cpu.Run(1000), 1000u);
    EXPECT_EQ(m.cpu.pc, 0x0400) << "no interrupt wakes a jammed chip";
    m.cpu.Reset();
    EXPECT_FALSE(m.cpu.Jammed());
    EXPECT_EQ(m.cpu.pc, 0x0400);
  }
}

TEST(M6502Run, BudgetsNeverSplitAnInstructionAndStayExactOverTime) {
  Vectored m;
  m.Load(0x0400, {0xEE, 0x00, 0x30, 0x4C, 0x00, 0x04});  // INC $3000 (6), JMP $0400 (3)
  const std::uint64_t start = m.cpu.Cycles();
  const std::uint64_t ran = m.cpu.Run(10);
  EXPECT_EQ(ran, 15u) << "INC, JMP, then a whole INC again to pass 10";
  m.cpu.RunUntil(start + 9000);
  EXPECT_EQ(m.cpu.Cycles(), start + 9000) << "9000 is a whole number of loops";
  EXPECT_EQ(m.ram[0x3000], 1000 % 256);
}

// The accesses themselves: what an I/O chip behind the bus sees, and when.
TEST(M6502Bus, DummyReadsAndDoubleWritesReachTheBusOnTheirCycles) {
  Vectored m;
  m.Unmap(0x18);
  m.Unmap(0x19);
  m.ram[0x1801] = 0x41;
  m.cpu.x = 0x10;
  m.Load(0x0400, {0xEE, 0x01, 0x18,    // INC $1801: read, write back, write result
                  0xBD, 0xF8, 0x18,    // LDA $18F8,X: dummy read $1808, then $1908
                  0x9D, 0x00, 0x18});  // STA $1800,X: dummy read even without a crossing
  const std::uint64_t t = m.cpu.Cycles();
  m.cpu.Step();
  m.cpu.Step();
  m.cpu.Step();
  const std::vector<BusAccess> want = {
      {t + 3, 0x1801, 0x41, false}, {t + 4, 0x1801, 0x41, true},   {t + 5, 0x1801, 0x42, true},
      {t + 9, 0x1808, 0x00, false}, {t + 10, 0x1908, 0x00, false}, {t + 14, 0x1810, 0x00, false},
      {t + 15, 0x1810, 0x00, true},
  };
  ASSERT_EQ(m.log.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(m.log[i], want[i]) << "access " << i << ": cycle " << m.log[i].cycle - t << " $"
                                 << std::hex << m.log[i].address;
  }
}

}  // namespace
