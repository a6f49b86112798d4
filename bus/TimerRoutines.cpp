// The timer routines: bit timing measured with interval-timer channel 2 in one-shot mode,
// time-outs counted against a calibrated polling count T.
#include "bus/BusStatus.h"
#include "bus/Driver.h"
#include "bus/Routines.h"
#include "platform/Status.h"

namespace busdrv::timer {

void DelayShort(std::uint8_t n) {
  StartTimer(0x92, n);
  for (std::uint32_t i = 0; i < kMaxTimerPolls && ReadTimer() < 0xFA; ++i) {
  }
}

void DelayLong(std::uint8_t n) {
  StartTimer(0xA2, n);
  for (std::uint32_t i = 0; i < kMaxTimerPolls && ReadTimer() < 0xFA; ++i) {
  }
}

// Ends every ATN sequence and every failed transfer: the bus is left with ATN and CLOCK
// released and DATA held by the PC.
void ReleaseBus() {
  Release(S().atn);
  DelayShort(50);
  Release(S().clk);
  Assert(S().data);
}

void BusSendByte(std::uint8_t b) {
  SetStatus(0);
  Release(S().data);
  DelayShort(20);
  Assert(S().clk);
  if (!WaitShortWindow(S().data, true, 0x0A, 0xF0)) {
    SetStatus(busstatus::NotPresent);
    ReleaseBus();
    return;
  }
  Release(S().clk);  // ready to send
  if (S().eoi) {
    if (!WaitWindowed(S().data, false)) {
      SetStatus(busstatus::EoiNoRelease);
      ReleaseBus();
      return;
    }
    DelayShort(100);
    if (!WaitWindowed(S().data, true)) {
      SetStatus(busstatus::EoiNoAck);
      ReleaseBus();
      return;
    }
    DelayShort(100);
  }
  if (!WaitWindowed(S().data, false)) {
    SetStatus(busstatus::ListenerNotReady);
    ReleaseBus();
    return;
  }
  for (int bit = 0; bit < 8; ++bit) {
    Assert(S().clk);
    DelayShort(100);
    if ((b >> bit) & 1) Release(S().data);
    else Assert(S().data);
    Release(S().clk);
    DelayShort(50);
  }
  // CLOCK back and DATA let go in one write: the acceptance seen next is the listener's, not
  // the PC's own last 0 bit still on the line.
  S().shadow = static_cast<std::uint8_t>((S().shadow | S().clk) & ~S().data);
  WriteShadow();
  if (!WaitShortWindow(S().data, true, 0x05, 0xF0)) {
    SetStatus(busstatus::ByteNotAccepted);
    ReleaseBus();
  }
}

std::uint8_t BusReceiveByte() {
  SetStatus(0);
  std::uint8_t result = 0;
  if (!WaitWindowed(S().clk, false)) {
    SetStatus(busstatus::TalkerNotReady);
    ReleaseBus();
    return 0;
  }
  DelayShort(50);
  ChannelZeroGuard(40);
  Release(S().data);  // ready for data
  if (!WaitShortWindow(S().clk, true, 0x01, 0xFA)) {
    // The talker hesitates: the last byte comes. Acknowledge with a DATA pulse.
    SetStatus(busstatus::Eoi);
    Assert(S().data);
    DelayShort(120);
    Release(S().data);
    if (!WaitShortWindow(S().clk, true, 0x01, 0xFA)) {
      SetStatus(busstatus::EoiSilent);
      ReleaseBus();
      return 0;
    }
  }
  for (int bit = 0; bit < 8; ++bit) {
    result = static_cast<std::uint8_t>(result >> 1);
    if (!WaitCounted(S().clk, false)) {
      SetStatus(busstatus::BitNotValid);
      ReleaseBus();
      return 0;
    }
    if (!IsAsserted(S().data)) result = static_cast<std::uint8_t>(result | 0x80);
    if (!WaitCounted(S().clk, true)) {
      SetStatus(busstatus::BitNoEnd);
      ReleaseBus();
      return 0;
    }
  }
  DelayShort(30);
  Assert(S().data);  // byte accepted
  if (GetStatus() == busstatus::Eoi) {
    DelayShort(200);
    Release(S().clk);
    Release(S().data);
  }
  return result;
}

namespace {

void AtnCommand(std::uint8_t command) {
  SendPendingWithEoi();
  if (GetStatus() != 0) return;
  Release(S().data);
  Assert(S().atn);
  Assert(S().clk);
  BusSendByte(command);
  DelayShort(50);
}

}  // namespace

void BusListen(std::uint8_t device) {
  SetStatus(0);
  AtnCommand(static_cast<std::uint8_t>(device | 0x20));
}

void BusTalk(std::uint8_t device) {
  SetStatus(0);
  AtnCommand(static_cast<std::uint8_t>(device | 0x40));
}

void BusSecond(std::uint8_t secondary) {
  SetStatus(0);
  Release(S().data);
  DelayShort(10);
  Assert(S().clk);
  BusSendByte(secondary);
  DelayShort(50);
  Release(S().atn);
}

void BusTalkSecond(std::uint8_t secondary) {
  SetStatus(0);
  ChannelZeroGuard(50);
  Release(S().data);
  DelayShort(20);
  Assert(S().clk);
  BusSendByte(secondary);
  if (GetStatus() != 0) return;
  // Turnaround: we become the listener and wait for the drive to take CLOCK.
  Assert(S().data);
  DelayShort(80);
  Release(S().atn);
  DelayShort(30);
  Release(S().clk);
  if (!WaitCounted(S().clk, true)) {
    SetStatus(busstatus::TalkerNoClock);
    ReleaseBus();
  }
}

void BusUnlisten() {
  SetStatus(0);
  AtnCommand(0x3F);
  ReleaseBus();
}

void BusUntalk() {
  SetStatus(0);
  Assert(S().clk);
  Assert(S().atn);
  AtnCommand(0x5F);
  ReleaseBus();
}

std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable) {
  const std::uint16_t base = BaseOf(port);
  if (base == 0 || !ProbeData(base)) return 0;
  SelectPort(base, 0xC4, cable, false);
  // Calibrate: polls of the timer during 38,400 ticks.
  StartTimer(0xA2, 0x96);
  std::uint32_t count = 0;
  while (count < kMaxTimerPolls && ReadTimer() < 0xF0) ++count;
  S().timeout = 2 * count;
  SetStatus(0);
  return S().control;
}

}  // namespace busdrv::timer
