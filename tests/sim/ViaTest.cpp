// The 6522 VIA: timers against the datasheet's cycle counts, ports by direction register,
// control lines through the PCR values the drives use, interrupt flags and enables.
#include <gtest/gtest.h>

#include <vector>

#include "sim/Via6522.h"

namespace {

using sim::Via6522;

enum Reg : std::uint8_t {
  ORB,
  ORA,
  DDRB,
  DDRA,
  T1CL,
  T1CH,
  T1LL,
  T1LH,
  T2CL,
  T2CH,
  SR,
  ACR,
  PCR,
  IFR,
  IER,
  ORA_NH
};

std::uint16_t T1(Via6522& v) {
  std::uint8_t lo = v.Read(T1CL);
  return static_cast<std::uint16_t>(lo | v.Read(T1CH) << 8);
}

void StartT1(Via6522& v, std::uint16_t n) {
  v.Write(T1CL, static_cast<std::uint8_t>(n));
  v.Write(T1CH, static_cast<std::uint8_t>(n >> 8));
}

TEST(Via6522Timers, OneShotT1FlagsAfterNPlus2CyclesOnceOnly) {
  Via6522 v;
  v.Write(IER, 0x80 | Via6522::kIfrT1);
  StartT1(v, 0x0010);
  v.Tick(1);
  EXPECT_EQ(v.Read(T1CH), 0x00);
  EXPECT_EQ(v.Read(T1LL), 0x10);
  v.Tick(0x10);  // the counter shows N on the first cycle and 0 on cycle N+1
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1);
  EXPECT_FALSE(v.Irq());
  v.Tick(1);
  EXPECT_EQ(v.Read(IFR), 0x80 | Via6522::kIfrT1);
  EXPECT_TRUE(v.Irq());
  EXPECT_EQ(T1(v), 0xFFFF) << "reading the low byte cleared the flag";
  EXPECT_FALSE(v.Irq());
  v.Tick(3);
  EXPECT_EQ(T1(v), 0xFFFC) << "one-shot keeps counting down";
  v.Tick(200000);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1) << "one-shot flags once per start";
}

TEST(Via6522Timers, FreeRunningT1ReloadsWithAPeriodOfNPlus2AndTogglesPb7) {
  Via6522 v;
  v.Write(ACR, 0xC0);  // free-running, PB7 output
  StartT1(v, 100);
  EXPECT_FALSE(v.PortBOutput() & 0x80) << "PB7 goes low when the timer starts";
  v.Tick(101);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1);
  v.Tick(1);  // cycle N+2
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrT1);
  EXPECT_TRUE(v.PortBOutput() & 0x80);
  EXPECT_EQ(v.Read(T1CH), 0xFF);
  v.Write(IFR, Via6522::kIfrT1);
  v.Tick(1);
  EXPECT_EQ(T1(v), 100) << "latch reloaded on the cycle after the underflow";
  v.Tick(100);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1);
  v.Tick(1);
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrT1) << "second underflow N+2 cycles after the first";
  EXPECT_FALSE(v.PortBOutput() & 0x80);
}

TEST(Via6522Timers, WritingTheT1LatchHighClearsTheFlagWithoutRestarting) {
  Via6522 v;
  StartT1(v, 5);
  v.Tick(7);
  ASSERT_TRUE(v.Read(IFR) & Via6522::kIfrT1);
  v.Write(T1LH, 0x12);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1);
  EXPECT_EQ(v.Read(T1CH), 0xFF);
  EXPECT_EQ(v.Read(T1LH), 0x12);
}

TEST(Via6522Timers, T2OneShotFlagsAfterNPlus2AndCountsOnWithoutReload) {
  Via6522 v;
  v.Write(T2CL, 0x20);
  v.Write(T2CH, 0x00);
  v.Tick(0x21);
  EXPECT_EQ(v.Read(T2CH), 0x00);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT2);
  v.Tick(1);
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrT2);
  EXPECT_EQ(v.Read(T2CL), 0xFF) << "and the read cleared the flag";
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT2);
  v.Tick(0x10000);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT2) << "one-shot";
  EXPECT_EQ(v.Read(T2CH), 0xFF);
}

TEST(Via6522Timers, T2CountsFallingEdgesOnPb6InPulseMode) {
  Via6522 v;
  v.Write(ACR, 0x20);
  v.Write(T2CL, 3);
  v.Write(T2CH, 0);
  v.Tick(1000);
  EXPECT_EQ(v.Read(T2CL), 3) << "phi2 does not count";
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT2) << i;
    v.SetPortBInput(0xBF);
    v.SetPortBInput(0xFF);
  }
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrT2);
}

// Catching up many cycles at once must give exactly what ticking one cycle at a time gives.
TEST(Via6522Timers, BulkTicksMatchSingleCycleTicks) {
  struct Setup {
    std::uint8_t acr;
    std::uint16_t t1, t2;
  };
  for (const Setup& s :
       {Setup{0xC0, 3, 40}, Setup{0xC0, 0, 1}, Setup{0x00, 300, 7}, Setup{0x40, 0x1234, 0xFFFF}}) {
    Via6522 bulk, single;
    for (Via6522* v : {&bulk, &single}) {
      v->Write(ACR, s.acr);
      StartT1(*v, s.t1);
      v->Write(T2CL, static_cast<std::uint8_t>(s.t2));
      v->Write(T2CH, static_cast<std::uint8_t>(s.t2 >> 8));
    }
    for (std::uint32_t step : {1u, 2u, 5u, 17u, 1000u, 65536u, 70001u, 3u}) {
      bulk.Tick(step);
      for (std::uint32_t i = 0; i < step; ++i) single.Tick(1);
      EXPECT_EQ(bulk.Read(T1CH), single.Read(T1CH)) << int{s.acr} << " after +" << step;
      EXPECT_EQ(bulk.Read(T2CH), single.Read(T2CH)) << int{s.acr} << " after +" << step;
      EXPECT_EQ(bulk.Read(IFR), single.Read(IFR)) << int{s.acr} << " after +" << step;
      EXPECT_EQ(bulk.PortBOutput(), single.PortBOutput()) << int{s.acr} << " after +" << step;
      EXPECT_EQ(T1(bulk), T1(single)) << int{s.acr} << " after +" << step;
      EXPECT_EQ(bulk.Read(T2CL), single.Read(T2CL)) << int{s.acr} << " after +" << step;
    }
  }
}

TEST(Via6522Timers, CyclesToTimerFlagPredictsTheFlag) {
  Via6522 v;
  v.Write(ACR, 0x40);
  StartT1(v, 500);
  v.Tick(123);
  const std::uint32_t ahead = v.CyclesToTimerFlag();
  v.Tick(ahead - 1);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrT1);
  v.Tick(1);
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrT1);
  EXPECT_EQ(v.CyclesToTimerFlag(), 502u);
}

TEST(Via6522Ports, ReadsTakeOutputBitsFromTheRegisterAndInputBitsFromThePins) {
  struct Case {
    std::uint8_t ddr, out, pins, read;
  };
  const Case cases[] = {{0x00, 0xFF, 0x5A, 0x5A},
                        {0xFF, 0x5A, 0x00, 0x5A},
                        {0x1A, 0xFF, 0x00, 0x1A},
                        {0x1A, 0x00, 0xFF, 0xE5},
                        {0x0F, 0x36, 0xC9, 0xC6}};
  for (const Case& c : cases) {
    Via6522 v;
    v.Write(DDRA, c.ddr);
    v.Write(DDRB, c.ddr);
    v.Write(ORA, c.out);
    v.Write(ORB, c.out);
    v.SetPortAInput(c.pins);
    v.SetPortBInput(c.pins);
    EXPECT_EQ(v.Read(ORA), c.read) << std::hex << "ddr " << int{c.ddr} << " pins " << int{c.pins};
    EXPECT_EQ(v.Read(ORB), c.read) << std::hex << "ddr " << int{c.ddr} << " pins " << int{c.pins};
    EXPECT_EQ(v.PortAOutput(), static_cast<std::uint8_t>((c.out & c.ddr) | ~c.ddr));
  }
}

TEST(Via6522Ports, PortALatchesItsPinsOnTheActiveCa1Edge) {
  Via6522 v;
  v.Write(ACR, 0x01);  // latch PA on CA1, as the 1541 latches each GCR byte
  v.Write(PCR, 0xEE);  // CA1 active on the falling edge
  v.SetPortAInput(0x52);
  v.SetCa1(false);
  v.SetPortAInput(0x00);
  EXPECT_EQ(v.Read(ORA_NH), 0x52);
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrCa1) << "register 15 leaves the flag alone";
  EXPECT_EQ(v.Read(ORA), 0x52);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrCa1) << "register 1 clears it";
  v.SetCa1(true);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrCa1) << "the rising edge is not the active one";
}

TEST(Via6522Control, PcrValuesOfTheDiskControllerSetCa2AndCb2) {
  struct Case {
    std::uint8_t pcr;
    bool ca2, cb2;
  };
  // $EE read mode with byte-ready to SO, $EC read without, $CE write mode.
  for (const Case& c : {Case{0xEE, true, true}, Case{0xEC, false, true}, Case{0xCE, true, false},
                        Case{0x00, true, true}}) {
    Via6522 v;
    v.Write(PCR, c.pcr);
    EXPECT_EQ(v.Ca2Output(), c.ca2) << std::hex << int{c.pcr};
    EXPECT_EQ(v.Cb2Output(), c.cb2) << std::hex << int{c.pcr};
  }
}

TEST(Via6522Control, Ca2HandshakeAndPulseModes) {
  Via6522 v;
  v.Write(PCR, 0x08);  // CA2 handshake, CA1 falling edge
  v.Read(ORA);
  EXPECT_FALSE(v.Ca2Output()) << "data taken";
  v.Tick(5);
  EXPECT_FALSE(v.Ca2Output());
  v.SetCa1(false);
  EXPECT_TRUE(v.Ca2Output()) << "data ready again";
  v.Write(PCR, 0x0A);  // pulse
  v.Write(ORA, 1);
  EXPECT_FALSE(v.Ca2Output());
  v.Tick(1);
  EXPECT_TRUE(v.Ca2Output()) << "one cycle low";
}

TEST(Via6522Control, Cb2IndependentInputKeepsItsFlagWhenPortBIsRead) {
  Via6522 v;
  v.Write(PCR, 0x20 | 0x40);  // CB2 independent input, positive edge
  v.SetCb2(false);
  v.SetCb2(true);
  v.Read(ORB);
  EXPECT_TRUE(v.Read(IFR) & Via6522::kIfrCb2);
  v.Write(PCR, 0x40);  // ordinary positive-edge input
  v.SetCb2(false);
  v.SetCb2(true);
  v.Read(ORB);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrCb2);
}

TEST(Via6522Interrupts, EnableRegisterSetsAndClearsBitsAndGatesIrq) {
  Via6522 v;
  v.Write(IER, 0x80 | 0x42);
  EXPECT_EQ(v.Read(IER), 0xC2);
  v.Write(IER, 0x02);
  EXPECT_EQ(v.Read(IER), 0xC0);
  v.SetCa1(false);  // CA1 flag, not enabled
  EXPECT_EQ(v.Read(IFR), Via6522::kIfrCa1) << "bit 7 only when an enabled flag is set";
  EXPECT_FALSE(v.Irq());
  v.Write(IER, 0x80 | Via6522::kIfrCa1);
  EXPECT_TRUE(v.Irq());
  EXPECT_EQ(v.Read(IFR), 0x80 | Via6522::kIfrCa1);
  v.Write(IFR, 0x7F);
  EXPECT_FALSE(v.Irq());
  EXPECT_EQ(v.Read(IFR), 0);
}

TEST(Via6522Shift, ExternalClockShiftsAByteInAndFlagsIt) {
  Via6522 v;
  v.Write(ACR, 0x0C);  // shift in under CB1
  v.Read(SR);
  const bool bits[] = {true, false, true, true, false, false, true, false};
  for (bool bit : bits) {
    v.SetCb2(bit);
    v.SetCb1(false);
    v.SetCb1(true);
  }
  EXPECT_EQ(v.Read(IFR) & Via6522::kIfrSr, Via6522::kIfrSr);
  EXPECT_EQ(v.Read(SR), 0xB2);
  EXPECT_FALSE(v.Read(IFR) & Via6522::kIfrSr);
}

}  // namespace
