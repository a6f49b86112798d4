// The 8520 CIA as the 1581 uses it: timers with the chip's cycle timing, the interrupt
// control register, ports, the event counter and the serial shift register.
#include <gtest/gtest.h>

#include "sim/Cia8520.h"

namespace {

using sim::Cia8520;

enum Reg : std::uint8_t {
  PRA,
  PRB,
  DDRA,
  DDRB,
  TALO,
  TAHI,
  TBLO,
  TBHI,
  TOD0,
  TOD1,
  TOD2,
  UNUSED,
  SDR,
  ICR,
  CRA,
  CRB
};

std::uint16_t TimerA(Cia8520& c) {
  std::uint8_t lo = c.Read(TALO);
  return static_cast<std::uint16_t>(lo | c.Read(TAHI) << 8);
}

void LoadA(Cia8520& c, std::uint16_t n) {
  c.Write(TALO, static_cast<std::uint8_t>(n));
  c.Write(TAHI, static_cast<std::uint8_t>(n >> 8));
}

TEST(Cia8520Timers, ContinuousTimerUnderflowsNPlus1CyclesAfterStartAndEveryNPlus1) {
  Cia8520 c;
  LoadA(c, 10);
  c.Write(ICR, 0x80 | Cia8520::kIcrTa);
  c.Write(CRA, 0x01);
  c.Tick(1);
  EXPECT_EQ(TimerA(c), 10) << "counting starts on the second cycle after START";
  c.Tick(1);
  EXPECT_EQ(TimerA(c), 9);
  c.Tick(8);
  EXPECT_EQ(TimerA(c), 1);
  EXPECT_FALSE(c.Irq());
  c.Tick(1);  // cycle N+1
  EXPECT_TRUE(c.Irq());
  EXPECT_EQ(TimerA(c), 10) << "reloaded on the cycle it reached zero";
  EXPECT_EQ(c.Read(ICR), 0x80 | Cia8520::kIcrTa);
  EXPECT_EQ(c.Read(ICR), 0) << "reading cleared it";
  EXPECT_FALSE(c.Irq());
  c.Tick(10);
  EXPECT_EQ(c.Read(ICR), 0);
  c.Tick(1);
  EXPECT_EQ(c.Read(ICR), 0x80 | Cia8520::kIcrTa) << "period N+1";
}

TEST(Cia8520Timers, OneShotStopsReloadedAndIsStartedByWritingTheHighByte) {
  Cia8520 c;
  c.Write(CRA, 0x08);  // one-shot, stopped
  LoadA(c, 5);
  EXPECT_EQ(c.Read(CRA) & 0x01, 0x01) << "the high-byte write started it";
  c.Tick(6);
  EXPECT_EQ(c.Read(ICR), Cia8520::kIcrTa) << "no IRQ: the mask is clear";
  EXPECT_EQ(c.Read(CRA) & 0x01, 0) << "stopped after one underflow";
  EXPECT_EQ(TimerA(c), 5);
  c.Tick(100);
  EXPECT_EQ(c.Read(ICR), 0);
  EXPECT_EQ(TimerA(c), 5);
}

TEST(Cia8520Timers, ForceLoadCopiesTheLatchIntoARunningTimer) {
  Cia8520 c;
  LoadA(c, 1000);
  c.Write(CRA, 0x01);
  c.Tick(500);
  c.Write(TALO, 50);
  c.Write(TAHI, 0);  // running: only the latch changes
  EXPECT_EQ(TimerA(c), 501);
  c.Write(CRA, 0x11);
  EXPECT_EQ(TimerA(c), 50);
  EXPECT_EQ(c.Read(CRA) & 0x10, 0) << "the load strobe is not stored";
}

TEST(Cia8520Timers, TimerBCountsTimerAUnderflows) {
  Cia8520 c;
  LoadA(c, 9);  // underflows every 10 cycles
  c.Write(TBLO, 3);
  c.Write(TBHI, 0);
  c.Write(CRB, 0x41);  // count A underflows
  c.Write(CRA, 0x01);
  c.Tick(29);
  EXPECT_EQ(c.Read(ICR) & Cia8520::kIcrTb, 0);
  c.Tick(1);  // the third underflow of A
  EXPECT_EQ(c.Read(ICR) & Cia8520::kIcrTb, Cia8520::kIcrTb);
}

TEST(Cia8520Timers, BulkTicksMatchSingleCycleTicks) {
  for (std::uint8_t crb : {std::uint8_t{0x01}, std::uint8_t{0x41}, std::uint8_t{0x09}}) {
    Cia8520 bulk, single;
    for (Cia8520* c : {&bulk, &single}) {
      LoadA(*c, 7);
      c->Write(TBLO, 2);
      c->Write(TBHI, 1);
      c->Write(CRB, crb);
      c->Write(CRA, 0x01);
    }
    for (std::uint32_t step : {1u, 3u, 8u, 100u, 5000u, 70000u, 2u}) {
      bulk.Tick(step);
      for (std::uint32_t i = 0; i < step; ++i) single.Tick(1);
      EXPECT_EQ(TimerA(bulk), TimerA(single)) << int{crb} << " +" << step;
      EXPECT_EQ(bulk.Read(TBLO), single.Read(TBLO)) << int{crb} << " +" << step;
      EXPECT_EQ(bulk.Read(TBHI), single.Read(TBHI)) << int{crb} << " +" << step;
      EXPECT_EQ(bulk.Read(CRB), single.Read(CRB)) << int{crb} << " +" << step;
      EXPECT_EQ(bulk.Read(ICR), single.Read(ICR)) << int{crb} << " +" << step;
    }
  }
}

TEST(Cia8520Interrupts, MaskBitsAreSetAndClearedAndAPendingFlagRaisesIrqWhenEnabled) {
  Cia8520 c;
  c.SetFlag(false);  // FLAG pin falling edge
  EXPECT_FALSE(c.Irq());
  c.Write(ICR, 0x80 | Cia8520::kIcrFlag | Cia8520::kIcrSp);
  EXPECT_TRUE(c.Irq()) << "enabling a pending source raises IRQ";
  c.Write(ICR, Cia8520::kIcrFlag);  // clear that mask bit only
  EXPECT_FALSE(c.Irq());
  EXPECT_EQ(c.Read(ICR), Cia8520::kIcrFlag);
  EXPECT_EQ(c.Read(ICR), 0);
}

TEST(Cia8520Ports, ReadsTakeOutputBitsFromTheRegisterAndInputBitsFromThePins) {
  Cia8520 c;
  c.Write(DDRA, 0x65);  // 1581 port A: side, motor, LEDs out
  c.Write(PRA, 0x24);
  c.SetPortAInput(0x82);
  EXPECT_EQ(c.Read(PRA), 0x24 | 0x82);
  EXPECT_EQ(c.PortAOutput(), 0x24 | 0x9A);
  c.Write(DDRB, 0x3A);
  c.Write(PRB, 0xFF);
  c.SetPortBInput(0x00);
  EXPECT_EQ(c.Read(PRB), 0x3A);
}

TEST(Cia8520Tod, EventCounterLatchesOnHighReadAndRaisesTheAlarm) {
  Cia8520 c;
  c.Write(CRB, 0x80);  // writes set the alarm
  c.Write(TOD2, 0);
  c.Write(TOD1, 1);
  c.Write(TOD0, 0x02);
  c.Write(CRB, 0x00);
  for (int i = 0; i < 0x101; ++i) c.PulseTod();
  EXPECT_EQ(c.Read(TOD2), 0x00);
  c.PulseTod();  // 0x102: the alarm, while the reading is frozen
  EXPECT_EQ(c.Read(TOD1), 0x01);
  EXPECT_EQ(c.Read(TOD0), 0x01) << "frozen at the high-byte read";
  EXPECT_EQ(c.Read(TOD0), 0x02);
  EXPECT_EQ(c.Read(ICR), Cia8520::kIcrAlarm);
  c.Write(TOD2, 0x00);  // stops the count until the low byte is written
  c.PulseTod();
  EXPECT_EQ(c.Read(TOD0), 0x02);
}

TEST(Cia8520Serial, OutputShiftsEightBitsAtHalfTheTimerARate) {
  Cia8520 c;
  LoadA(c, 3);  // an underflow every 4 cycles, a bit every 8
  c.Write(CRA, 0x41);
  c.Write(SDR, 0xA5);
  std::uint8_t seen = 0;
  for (int bit = 0; bit < 8; ++bit) {
    c.Tick(4);
    EXPECT_FALSE(c.CntOutput());
    seen = static_cast<std::uint8_t>(seen << 1 | (c.SpOutput() ? 1 : 0));
    if (bit < 7) {
      c.Tick(4);
      EXPECT_EQ(c.Read(ICR) & Cia8520::kIcrSp, 0) << bit;
    }
  }
  EXPECT_EQ(seen, 0xA5);
  c.Tick(4);
  EXPECT_EQ(c.Read(ICR) & Cia8520::kIcrSp, Cia8520::kIcrSp);
}

TEST(Cia8520Serial, InputTakesSpOnEachRisingCnt) {
  Cia8520 c;
  for (int bit = 7; bit >= 0; --bit) {
    c.SetSp((0x3C >> bit) & 1);
    c.SetCnt(false);
    c.SetCnt(true);
  }
  EXPECT_EQ(c.Read(SDR), 0x3C);
  EXPECT_EQ(c.Read(ICR), Cia8520::kIcrSp);
}

}  // namespace
