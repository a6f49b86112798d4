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
  Release(Driver().atn);
  DelayShort(50);
  Release(Driver().clk);
  Assert(Driver().data);
}

// Sends a command byte under ATN (the byte still pending has gone out before).
void AtnCommand(std::uint8_t command) {
  Release(Driver().data);
  Assert(Driver().atn);
  Assert(Driver().clk);
  BusSendByte(command);
  DelayShort(50);
}

void BusSendByte(std::uint8_t b) {
  SetStatus(0);
  Release(Driver().data);
  DelayShort(20);
  Assert(Driver().clk);
  if (!WaitShortWindow(Driver().data, true, 0x0A, 0xF0)) {
    SetStatus(busstatus::NotPresent);
    ReleaseBus();
    return;
  }
  Release(Driver().clk);  // ready to send
  if (Driver().eoi) {
    if (!WaitWindowed(Driver().data, false)) {
      SetStatus(busstatus::EoiNoRelease);
      ReleaseBus();
      return;
    }
    DelayShort(100);
    if (!WaitWindowed(Driver().data, true)) {
      SetStatus(busstatus::EoiNoAck);
      ReleaseBus();
      return;
    }
    DelayShort(100);
  }
  if (!WaitWindowed(Driver().data, false)) {
    SetStatus(busstatus::ListenerNotReady);
    ReleaseBus();
    return;
  }
  for (int bit = 0; bit < 8; ++bit) {
    Assert(Driver().clk);
    DelayShort(100);
    if ((b >> bit) & 1) Release(Driver().data);
    else Assert(Driver().data);
    Release(Driver().clk);
    DelayShort(50);
  }
  // CLOCK back and DATA let go in one write: the acceptance seen next is the listener's, not
  // the PC's own last 0 bit still on the line.
  Driver().shadow = static_cast<std::uint8_t>((Driver().shadow | Driver().clk) & ~Driver().data);
  WriteShadow();
  if (!WaitShortWindow(Driver().data, true, 0x05, 0xF0)) {
    SetStatus(busstatus::ByteNotAccepted);
    ReleaseBus();
  }
}

std::uint8_t BusReceiveByte() {
  SetStatus(0);
  std::uint8_t result = 0;
  if (!WaitWindowed(Driver().clk, false)) {
    SetStatus(busstatus::TalkerNotReady);
    ReleaseBus();
    return 0;
  }
  DelayShort(50);
  ChannelZeroGuard(40);
  Release(Driver().data);  // ready for data
  if (!WaitShortWindow(Driver().clk, true, 0x01, 0xFA)) {
    // The talker hesitates: the last byte comes. Acknowledge with a DATA pulse.
    SetStatus(busstatus::Eoi);
    Assert(Driver().data);
    DelayShort(120);
    Release(Driver().data);
    if (!WaitShortWindow(Driver().clk, true, 0x01, 0xFA)) {
      SetStatus(busstatus::EoiSilent);
      ReleaseBus();
      return 0;
    }
  }
  for (int bit = 0; bit < 8; ++bit) {
    result = static_cast<std::uint8_t>(result >> 1);
    if (!WaitCounted(Driver().clk, false)) {
      SetStatus(busstatus::BitNotValid);
      ReleaseBus();
      return 0;
    }
    if (!IsAsserted(Driver().data)) result = static_cast<std::uint8_t>(result | 0x80);
    if (!WaitCounted(Driver().clk, true)) {
      SetStatus(busstatus::BitNoEnd);
      ReleaseBus();
      return 0;
    }
  }
  DelayShort(30);
  Assert(Driver().data);  // byte accepted
  if (GetStatus() == busstatus::Eoi) {
    DelayShort(200);
    Release(Driver().clk);
    Release(Driver().data);
  }
  return result;
}

void BusSecond(std::uint8_t secondary) {
  SetStatus(0);
  Release(Driver().data);
  DelayShort(10);
  Assert(Driver().clk);
  BusSendByte(secondary);
  DelayShort(50);
  Release(Driver().atn);
}

void BusTalkSecond(std::uint8_t secondary) {
  SetStatus(0);
  ChannelZeroGuard(50);
  Release(Driver().data);
  DelayShort(20);
  Assert(Driver().clk);
  BusSendByte(secondary);
  if (GetStatus() != 0) return;
  // Turnaround: we become the listener and wait for the drive to take CLOCK.
  Assert(Driver().data);
  DelayShort(80);
  Release(Driver().atn);
  DelayShort(30);
  Release(Driver().clk);
  if (!WaitCounted(Driver().clk, true)) {
    SetStatus(busstatus::TalkerNoClock);
    ReleaseBus();
  }
}

std::uint16_t BusInit(std::uint16_t port, std::uint8_t cable) {
  const std::uint16_t base = BaseOf(port);
  if (base == 0 || !ProbeData(base)) return 0;
  SelectPort(base, 0xC4, cable, false);
  // Calibrate: polls of the timer during 38,400 ticks.
  StartTimer(0xA2, 0x96);
  std::uint32_t count = 0;
  while (count < kMaxTimerPolls && ReadTimer() < 0xF0) ++count;
  Driver().timeout = 2 * count;
  SetStatus(0);
  return Driver().control;
}

}  // namespace busdrv::timer
