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
// One bit cell: the Delay setting D.
std::uint32_t CellTicks() { return Driver().delay; }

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
  const std::uint64_t maxPolls = 64ull * Driver().timeout + kMaxTimerPolls;
  for (std::uint64_t polls = 0; polls < maxPolls; ++polls) {
    if (IsAsserted(mask) == asserted) return true;
    if (ReadTimer() == 0xFF && ++steps >= Driver().timeout) return false;
  }
  return false;
}

}  // namespace

void ReleaseBus() {
  Release(Driver().atn);
  Wait(2 * CellTicks());
  Release(Driver().clk);
  Release(Driver().data);
}

// Sends a command byte under ATN (the byte still pending has gone out before).
void AtnCommand(std::uint8_t command) {
  Release(Driver().data);
  Assert(static_cast<std::uint8_t>(Driver().atn | Driver().clk));
  Release(Driver().data);
  DelayLong(4);
  BusSendByte(command);
}

void DelayShort(std::uint8_t n) {
  for (int i = 0; i <= n / 128; ++i) TimerDelay(static_cast<std::uint8_t>(n % 128));
}

void DelayLong(std::uint8_t n) {
  StartTimer(0xA2, n);
  for (std::uint32_t i = 0; i < kMaxTimerPolls && ReadTimer() < 0xF5; ++i) {
  }
}

void SetDelay(std::uint16_t delay) {
  Driver().delay = std::clamp<std::uint16_t>(delay, 2, 16383);
  Driver().timeout = static_cast<std::uint32_t>(Driver().delay) * 200;
}

void SetVlbDelay(std::uint16_t vlbDelay) {
  Driver().repeats = static_cast<std::uint8_t>(std::clamp<std::uint16_t>(vlbDelay, 1, 255));
}

void BusSendByte(std::uint8_t b) {
  SetStatus(0);
  Release(Driver().data);
  Wait(CellTicks() / 2);
  Wait(2 * CellTicks());
  if (!IsAsserted(Driver().data)) return Fail(busstatus::NotPresent);
  Release(Driver().clk);
  if (Driver().eoi) {
    Wait(CellTicks() / 2);
    if (!WaitCounted(Driver().data, false)) return Fail(busstatus::EoiNoRelease);
    if (!WaitCounted(Driver().data, true)) return Fail(busstatus::EoiNoAck);
  }
  if (!WaitWraps(Driver().data, false)) return Fail(busstatus::ListenerNotReady);
  Assert(Driver().clk);
  for (int bit = 0; bit < 8; ++bit) {
    Wait(CellTicks() / 2);
    Wait(CellTicks());
    if (IsAsserted(Driver().data)) return Fail(busstatus::ByteNotAccepted);
    Wait(CellTicks());
    if ((b >> bit) & 1) Release(Driver().data);
    else Assert(Driver().data);
    Release(Driver().clk);
    Wait(CellTicks() / 2);
    Driver().shadow = static_cast<std::uint8_t>((Driver().shadow | Driver().clk) & ~Driver().data);
    WriteShadow();
  }
  Wait(2 * CellTicks());
  StartTimer(0xA2, 0x05);
  for (std::uint32_t i = 0; i < kMaxTimerPolls; ++i) {
    const std::uint8_t first = ReadLines() & 0x0B;
    const std::uint8_t second = ReadLines() & 0x0B;
    if (first == second && (first & Driver().data) != 0) return;
    if (ReadTimer() >= 0xF0) break;
  }
  Fail(busstatus::OldNotAccepted);
}

std::uint8_t BusReceiveByte() {
  SetStatus(0);
  Wait(CellTicks());
  Release(Driver().clk);
  // This wait had no time-out of its own; it is bounded like the wait for a listener, in
  // wraps of the timer, so a drive reading its next block is waited for.
  if (!WaitWraps(Driver().clk, false)) {
    Wait(2 * CellTicks());
    Fail(busstatus::TalkerNotReady);
    return 0;
  }
  Wait(CellTicks());
  ChannelZeroGuard(35);
  Driver().shadow = static_cast<std::uint8_t>(Driver().shadow & ~(Driver().clk | Driver().data));
  WriteShadow();
  if (!WaitShortWindow(Driver().clk, true, 0x02, 0xC8)) {
    SetStatus(busstatus::Eoi);
    Assert(Driver().data);
    Wait(2 * CellTicks());
    Driver().shadow = static_cast<std::uint8_t>(Driver().shadow & ~(Driver().clk | Driver().data));
    WriteShadow();
    if (!WaitShortWindow(Driver().clk, true, 0x02, 0xC8)) {
      Wait(2 * CellTicks());
      Fail(busstatus::BitNotValid);  // 0x43: the talker stayed silent after EOI
      return 0;
    }
  }
  std::uint8_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    result = static_cast<std::uint8_t>(result >> 1);
    if (!WaitCounted(Driver().clk, false)) {
      Wait(2 * CellTicks());
      Fail(busstatus::TalkerNotReady);  // 0x41: bit not valid in time
      return 0;
    }
    if (!IsAsserted(Driver().data)) result = static_cast<std::uint8_t>(result | 0x80);
    if (!WaitCounted(Driver().clk, true)) {
      Wait(2 * CellTicks());
      Fail(busstatus::EoiSilent);  // 0x42: bit did not end in time
      return 0;
    }
  }
  Assert(Driver().data);
  if (GetStatus() == busstatus::Eoi) {
    Wait(2 * CellTicks());
    Release(Driver().clk);
    Release(Driver().data);
  }
  return result;
}

void BusSecond(std::uint8_t secondary) {
  SetStatus(0);
  Assert(Driver().clk);
  Release(Driver().data);
  DelayLong(4);
  BusSendByte(secondary);
  DelayLong(4);
  Release(Driver().atn);
}

void BusTalkSecond(std::uint8_t secondary) {
  SetStatus(0);
  ChannelZeroGuard(25);
  Assert(Driver().clk);
  Release(Driver().data);
  DelayLong(4);
  BusSendByte(secondary);
  if (GetStatus() != 0) return;
  Assert(Driver().data);
  Release(static_cast<std::uint8_t>(Driver().atn | Driver().clk));
  if (!WaitCounted(Driver().clk, true)) Fail(busstatus::TalkerNoClock);
}

std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable) {
  const std::uint16_t base = BaseOf(port);
  if (base == 0 || !ProbeData(base)) return 0;
  // The old routines forgot their files by the count alone; with a table indexed by file
  // number that would leave stale entries, so the table is cleared as a whole.
  SelectPort(base, 0xE4, cable, true);
  Driver().timeout = static_cast<std::uint32_t>(Driver().delay) * 200;
  SetStatus(0);
  return Driver().control;
}

}  // namespace busdrv::old
