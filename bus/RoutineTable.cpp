// The routine table and the routines both sets share.
#include "bus/Bus.h"
#include "bus/Driver.h"
#include "bus/Routines.h"

namespace busdrv {

void SendPendingWithEoi() {
  if (!S().havePending) return;
  S().eoi = true;
  BusRoutines().BusSendByte(S().pending);
  S().havePending = false;
  S().eoi = false;
}

void SetKeyboard(std::uint8_t on) { M().outb(0x64, on == 0 ? 0xAD : 0xAE); }

void SetDataLine(std::uint8_t release) {
  if (release == 0) Assert(S().data);
  else Release(S().data);
}

void SetClockLine(std::uint8_t release) {
  if (release == 0) Assert(S().clk);
  else Release(S().clk);
}

void SetAtnLine(std::uint8_t release) {
  if (release == 0) Assert(S().atn);
  else Release(S().atn);
}

void BusOut(std::uint8_t byte) {
  if (S().havePending) BusRoutines().BusSendByte(S().pending);
  S().pending = byte;
  S().havePending = true;
}

void BusAbort() {
  const std::uint8_t kept = GetStatus();
  BusRoutines().BusUnlisten();
  BusRoutines().BusUntalk();
  SetStatus(kept);
}

void GetPortInfo(std::uint8_t& atn, std::uint8_t& clock, std::uint8_t& data, std::uint16_t& port) {
  atn = S().atn;
  clock = S().clk;
  data = S().data;
  port = S().control;
}

namespace {

std::uint32_t TimerTimeout() { return S().timeout; }
std::uint32_t NoTimeout() { return 0; }
void Ignore(std::uint16_t) {}

constexpr TBusRoutines kTimer{
    timer::DelayLong, timer::DelayShort, SetKeyboard, BusSendOpen, BusAbort,
    timer::BusTalk, timer::BusListen, timer::BusTalkSecond, timer::BusSecond,
    timer::BusUnlisten, timer::BusUntalk, SetDataLine, SetClockLine, SetAtnLine, BusOut,
    timer::BusSendByte, timer::BusReceiveByte, BusOpen, BusClose, BusLookup, BusReadByte,
    BusWrite, BusReadStatus, BusCommand, GetStatus, SetStatus, BusRead, TimerTimeout,
    GetPortInfo, timer::BusInit, Ignore, Ignore};

constexpr TBusRoutines kOld{
    old::DelayLong, old::DelayShort, SetKeyboard, BusSendOpen, BusAbort,
    old::BusTalk, old::BusListen, old::BusTalkSecond, old::BusSecond,
    old::BusUnlisten, old::BusUntalk, SetDataLine, SetClockLine, SetAtnLine, BusOut,
    old::BusSendByte, old::BusReceiveByte, BusOpen, BusClose, BusLookup, BusReadByte,
    BusWrite, BusReadStatus, BusCommand, GetStatus, SetStatus, BusRead, NoTimeout,
    GetPortInfo, old::BusInit, old::SetDelay, old::SetVlbDelay};

const TBusRoutines* installed = &kTimer;

}  // namespace

}  // namespace busdrv

const TBusRoutines& BusRoutines() { return *busdrv::installed; }
void InstallTimerRoutines() { busdrv::installed = &busdrv::kTimer; }
void InstallOldRoutines() { busdrv::installed = &busdrv::kOld; }
bool OldRoutinesInstalled() { return busdrv::installed == &busdrv::kOld; }
