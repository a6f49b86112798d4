// The routine table and the routines both sets share.
#include <utility>

#include "bus/Bus.h"
#include "bus/Driver.h"
#include "bus/Routines.h"

namespace busdrv {

void SendPendingWithEoi() {
  if (!Driver().havePending) return;
  Driver().eoi = true;
  BusRoutines().BusSendByte(Driver().pending);
  Driver().havePending = false;
  Driver().eoi = false;
}

void SetKeyboard(std::uint8_t on) {
  Ports().outb(0x64, on == 0 ? 0xAD : 0xAE);
}

void SetDataLine(std::uint8_t release) {
  if (release == 0)
    Assert(Driver().data);
  else
    Release(Driver().data);
}

void SetClockLine(std::uint8_t release) {
  if (release == 0)
    Assert(Driver().clk);
  else
    Release(Driver().clk);
}

void SetAtnLine(std::uint8_t release) {
  if (release == 0)
    Assert(Driver().atn);
  else
    Release(Driver().atn);
}

void BusOut(std::uint8_t byte) {
  if (Driver().havePending) BusRoutines().BusSendByte(Driver().pending);
  Driver().pending = byte;
  Driver().havePending = true;
}

void BusAbort() {
  const std::uint8_t kept = GetStatus();
  BusRoutines().BusUnlisten();
  BusRoutines().BusUntalk();
  SetStatus(kept);
}

void GetPortInfo(std::uint8_t& atn, std::uint8_t& clock, std::uint8_t& data, std::uint16_t& port) {
  atn = Driver().atn;
  clock = Driver().clk;
  data = Driver().data;
  port = Driver().control;
}

namespace {

std::uint32_t TimerTimeout() {
  return Driver().timeout;
}
std::uint32_t NoTimeout() {
  return 0;
}
void Ignore(std::uint16_t) {}

// The slots in which the two sets differ.
struct SetRoutines {
  void (*DelayLong)(std::uint8_t n);
  void (*DelayShort)(std::uint8_t n);
  void (*BusTalkSecond)(std::uint8_t secondary);
  void (*BusSecond)(std::uint8_t secondary);
  void (*BusSendByte)(std::uint8_t byte);
  std::uint8_t (*BusReceiveByte)();
  std::uint32_t (*GetTimeout)();
  std::uint16_t (*BusInit)(std::uint16_t port, std::uint8_t cable);
  void (*SetDelay)(std::uint16_t delay);
  void (*SetVlbDelay)(std::uint16_t vlbDelay);
};

// A whole table: the set's own slots, the ATN commands over its own sending, and the slots
// both sets share.
template <class Atn>
constexpr TBusRoutines TableOf(const SetRoutines& set) {
  return {.DelayLong = set.DelayLong,
          .DelayShort = set.DelayShort,
          .SetKeyboard = SetKeyboard,
          .BusSendOpen = BusSendOpen,
          .BusAbort = BusAbort,
          .BusTalk = Atn::Talk,
          .BusListen = Atn::Listen,
          .BusTalkSecond = set.BusTalkSecond,
          .BusSecond = set.BusSecond,
          .BusUnlisten = Atn::Unlisten,
          .BusUntalk = Atn::Untalk,
          .SetDataLine = SetDataLine,
          .SetClockLine = SetClockLine,
          .SetAtnLine = SetAtnLine,
          .BusOut = BusOut,
          .BusSendByte = set.BusSendByte,
          .BusReceiveByte = set.BusReceiveByte,
          .BusOpen = BusOpen,
          .BusClose = BusClose,
          .BusLookup = BusLookup,
          .BusReadByte = BusReadByte,
          .BusWrite = BusWrite,
          .BusReadStatus = BusReadStatus,
          .BusCommand = BusCommand,
          .GetStatus = GetStatus,
          .SetStatus = SetStatus,
          .BusRead = BusRead,
          .GetTimeout = set.GetTimeout,
          .GetPortInfo = GetPortInfo,
          .BusInit = set.BusInit,
          .SetDelay = set.SetDelay,
          .SetVlbDelay = set.SetVlbDelay};
}

using TimerAtn = AtnCommands<timer::AtnCommand, timer::ReleaseBus>;
constexpr TBusRoutines kTimer = TableOf<TimerAtn>({.DelayLong = timer::DelayLong,
                                                   .DelayShort = timer::DelayShort,
                                                   .BusTalkSecond = timer::BusTalkSecond,
                                                   .BusSecond = timer::BusSecond,
                                                   .BusSendByte = timer::BusSendByte,
                                                   .BusReceiveByte = timer::BusReceiveByte,
                                                   .GetTimeout = TimerTimeout,
                                                   .BusInit = timer::BusInit,
                                                   .SetDelay = Ignore,
                                                   .SetVlbDelay = Ignore});

using OldAtn = AtnCommands<old::AtnCommand, old::ReleaseBus>;
constexpr TBusRoutines kOld = TableOf<OldAtn>({.DelayLong = old::DelayLong,
                                               .DelayShort = old::DelayShort,
                                               .BusTalkSecond = old::BusTalkSecond,
                                               .BusSecond = old::BusSecond,
                                               .BusSendByte = old::BusSendByte,
                                               .BusReceiveByte = old::BusReceiveByte,
                                               .GetTimeout = NoTimeout,
                                               .BusInit = old::BusInit,
                                               .SetDelay = old::SetDelay,
                                               .SetVlbDelay = old::SetVlbDelay});

using ScriptedAtn = AtnCommands<scripted::AtnCommand, scripted::ReleaseBus>;
constexpr TBusRoutines kScripted = TableOf<ScriptedAtn>({.DelayLong = scripted::Delay,
                                                         .DelayShort = scripted::Delay,
                                                         .BusTalkSecond = scripted::BusTalkSecond,
                                                         .BusSecond = scripted::BusSecond,
                                                         .BusSendByte = scripted::BusSendByte,
                                                         .BusReceiveByte = scripted::BusReceiveByte,
                                                         .GetTimeout = TimerTimeout,
                                                         .BusInit = scripted::BusInit,
                                                         .SetDelay = Ignore,
                                                         .SetVlbDelay = Ignore});

const TBusRoutines* installed = &kTimer;

}  // namespace

}  // namespace busdrv

const TBusRoutines& BusRoutines() {
  return *busdrv::installed;
}
void InstallTimerRoutines() {
  busdrv::installed = &busdrv::kTimer;
}
void InstallOldRoutines() {
  busdrv::installed = &busdrv::kOld;
}
void InstallScriptedRoutines(TBusScript script) {
  busdrv::scripted::Install(std::move(script));
  busdrv::installed = &busdrv::kScripted;
}
bool OldRoutinesInstalled() {
  return busdrv::installed == &busdrv::kOld;
}
