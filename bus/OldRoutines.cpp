// The old routines: bit timing from the Delay setting D (half a cell D/2, a cell D, a pause
// 2D ticks, each given to the timer as one byte), every control-register access repeated
// VLBDelay times for slow buses, time-outs counted against T = D * 200. No calibration.
#include <algorithm>

#include "bus/BusStatus.h"
#include "bus/Driver.h"
#include "bus/Routines.h"
#include "platform/Status.h"

namespace busdrv::old {

namespace {

void TimerDelay(std::uint8_t ticks) {
  StartTimer(0x92, ticks);
  for (std::uint32_t i = 0; i < kMaxTimerPolls && ReadTimer() < 0xFA; ++i) {
  }
}

// The delays of the bit timing: only the low eight bits of a value count.
void Wait(std::uint32_t ticks) { DelayShort(static_cast<std::uint8_t>(ticks)); }
std::uint32_t D() { return S().delay; }

void ReleaseBus() {
  Release(S().atn);
  Wait(2 * D());
  Release(S().clk);
  Release(S().data);
}

void Fail(std::uint8_t code) {
  SetStatus(code);
  ReleaseBus();
}

// Waits for a line counting wraps of the timer (started at high byte 0xFA, a step whenever
// the high byte reads 0xFF): T steps last seconds, long enough for a drive that is busy
// with its disk.
bool WaitWraps(std::uint8_t mask, bool asserted) {
  StartTimer(0xA2, 0xFA);
  std::uint32_t steps = 0;
  const std::uint64_t maxPolls = 64ull * S().timeout + kMaxTimerPolls;
  for (std::uint64_t polls = 0; polls < maxPolls; ++polls) {
    if (IsAsserted(mask) == asserted) return true;
    if (ReadTimer() == 0xFF && ++steps >= S().timeout) return false;
  }
  return false;
}

}  // namespace

void DelayShort(std::uint8_t n) {
  for (int i = 0; i <= n / 128; ++i) TimerDelay(static_cast<std::uint8_t>(n % 128));
}

void DelayLong(std::uint8_t n) {
  StartTimer(0xA2, n);
  for (std::uint32_t i = 0; i < kMaxTimerPolls && ReadTimer() < 0xF5; ++i) {
  }
}

void SetDelay(std::uint16_t delay) {
  S().delay = std::clamp<std::uint16_t>(delay, 2, 16383);
  S().timeout = static_cast<std::uint32_t>(S().delay) * 200;
}

void SetVlbDelay(std::uint16_t vlbDelay) {
  S().repeats = static_cast<std::uint8_t>(std::clamp<std::uint16_t>(vlbDelay, 1, 255));
}

void BusSendByte(std::uint8_t b) {
  SetStatus(0);
  Release(S().data);
  Wait(D() / 2);
  Wait(2 * D());
  if (!IsAsserted(S().data)) return Fail(busstatus::NotPresent);
  Release(S().clk);
  if (S().eoi) {
    Wait(D() / 2);
    if (!WaitCounted(S().data, false)) return Fail(busstatus::EoiNoRelease);
    if (!WaitCounted(S().data, true)) return Fail(busstatus::EoiNoAck);
  }
  if (!WaitWraps(S().data, false)) return Fail(busstatus::ListenerNotReady);
  Assert(S().clk);
  for (int bit = 0; bit < 8; ++bit) {
    Wait(D() / 2);
    Wait(D());
    if (IsAsserted(S().data)) return Fail(busstatus::ByteNotAccepted);
    Wait(D());
    if ((b >> bit) & 1) Release(S().data);
    else Assert(S().data);
    Release(S().clk);
    Wait(D() / 2);
    S().shadow = static_cast<std::uint8_t>((S().shadow | S().clk) & ~S().data);
    WriteShadow();
  }
  Wait(2 * D());
  StartTimer(0xA2, 0x05);
  for (std::uint32_t i = 0; i < kMaxTimerPolls; ++i) {
    const std::uint8_t first = ReadLines() & 0x0B;
    const std::uint8_t second = ReadLines() & 0x0B;
    if (first == second && (first & S().data) != 0) return;
    if (ReadTimer() >= 0xF0) break;
  }
  Fail(busstatus::OldNotAccepted);
}

std::uint8_t BusReceiveByte() {
  SetStatus(0);
  Wait(D());
  Release(S().clk);
  // This wait had no time-out of its own; it is bounded like the wait for a listener, in
  // wraps of the timer, so a drive reading its next block is waited for.
  if (!WaitWraps(S().clk, false)) {
    Wait(2 * D());
    Fail(busstatus::TalkerNotReady);
    return 0;
  }
  Wait(D());
  ChannelZeroGuard(35);
  S().shadow = static_cast<std::uint8_t>(S().shadow & ~(S().clk | S().data));
  WriteShadow();
  if (!WaitShortWindow(S().clk, true, 0x02, 0xC8)) {
    SetStatus(busstatus::Eoi);
    Assert(S().data);
    Wait(2 * D());
    S().shadow = static_cast<std::uint8_t>(S().shadow & ~(S().clk | S().data));
    WriteShadow();
    if (!WaitShortWindow(S().clk, true, 0x02, 0xC8)) {
      Wait(2 * D());
      Fail(busstatus::BitNotValid);  // 0x43: the talker stayed silent after EOI
      return 0;
    }
  }
  std::uint8_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    result = static_cast<std::uint8_t>(result >> 1);
    if (!WaitCounted(S().clk, false)) {
      Wait(2 * D());
      Fail(busstatus::TalkerNotReady);  // 0x41: bit not valid in time
      return 0;
    }
    if (!IsAsserted(S().data)) result = static_cast<std::uint8_t>(result | 0x80);
    if (!WaitCounted(S().clk, true)) {
      Wait(2 * D());
      Fail(busstatus::EoiSilent);  // 0x42: bit did not end in time
      return 0;
    }
  }
  Assert(S().data);
  if (GetStatus() == busstatus::Eoi) {
    Wait(2 * D());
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
  Assert(static_cast<std::uint8_t>(S().atn | S().clk));
  Release(S().data);
  DelayLong(4);
  BusSendByte(command);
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
  Assert(S().clk);
  Release(S().data);
  DelayLong(4);
  BusSendByte(secondary);
  DelayLong(4);
  Release(S().atn);
}

void BusTalkSecond(std::uint8_t secondary) {
  SetStatus(0);
  ChannelZeroGuard(25);
  Assert(S().clk);
  Release(S().data);
  DelayLong(4);
  BusSendByte(secondary);
  if (GetStatus() != 0) return;
  Assert(S().data);
  Release(static_cast<std::uint8_t>(S().atn | S().clk));
  if (!WaitCounted(S().clk, true)) Fail(busstatus::TalkerNoClock);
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
  // The old routines forgot their files by the count alone; with a table indexed by file
  // number that would leave stale entries, so the table is cleared as a whole.
  SelectPort(base, 0xE4, cable, true);
  S().timeout = static_cast<std::uint32_t>(S().delay) * 200;
  SetStatus(0);
  return S().control;
}

}  // namespace busdrv::old
