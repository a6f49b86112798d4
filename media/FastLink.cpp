#include "media/FastLink.h"

#include <algorithm>
#include <utility>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "platform/Machine.h"

namespace {
// A wait may have to cover the drive spinning its motor up and moving its head across the
// disk before it answers a command: far more than a bit needs. The bus's time-out count
// polls for about 64 ms; this many of them give the drive about four seconds.
constexpr std::uint64_t kTimeoutsPerWait = 64;
// The delay-loop routines have no calibrated count; about as many polls as the timer
// routines calibrate on a fast machine.
constexpr std::uint64_t kFallbackTimeout = 65536;

FastLink::Script& Installed() {
  static FastLink::Script script;
  return script;
}

bool Scripted() { return static_cast<bool>(Installed().receive); }

// A scripted exchange: the status of a drive that stopped answering when it fails.
bool ScriptedReceive(std::uint8_t& byte) {
  if (Installed().receive(byte)) return true;
  SetStatus(busstatus::TalkerNotReady);
  return false;
}

}  // namespace

void FastLink::InstallScript(Script script) { Installed() = std::move(script); }

void FastLink::Attach() {
  BusRoutines().GetPortInfo(atn_, clock_, data_, port_);
  keep_ = static_cast<std::uint8_t>(~(clock_ | data_));
  const std::uint64_t t = std::max<std::uint64_t>(BusRoutines().GetTimeout(), kFallbackTimeout);
  maxPolls_ = kTimeoutsPerWait * t;
}

std::uint8_t FastLink::Read() const { return platform::CurrentMachine().inb(port_); }

void FastLink::Write(std::uint8_t value) const { platform::CurrentMachine().outb(port_, value); }

bool FastLink::WaitClock(bool asserted) const {
  for (std::uint64_t i = 0; i < maxPolls_; ++i) {
    if (((Read() & clock_) != 0) == asserted) return true;
  }
  return false;
}

bool FastLink::Announce() {
  Write(static_cast<std::uint8_t>((Read() | atn_) & keep_));
  return WaitClock(true);
}

bool FastLink::Start() {
  if (Scripted()) {
    std::uint8_t ignored = 0;
    if (Installed().receive(ignored)) return true;
    SetStatus(busstatus::ListenerNotReady);
    return false;
  }
  // The start handshake is one exchange whose bit means nothing.
  if (!Announce()) {
    SetStatus(busstatus::ListenerNotReady);
    return false;
  }
  Write(static_cast<std::uint8_t>(Read() & ~atn_ & keep_));
  if (!WaitClock(false)) {
    SetStatus(busstatus::ListenerNotReady);
    return false;
  }
  return true;
}

bool FastLink::Send(std::uint8_t byte) {
  if (Scripted()) {
    if (Installed().send && Installed().send(byte)) return true;
    SetStatus(busstatus::ListenerNotReady);
    return false;
  }
  for (int bit = 7; bit >= 0; --bit) {
    if (!Announce()) {
      SetStatus(busstatus::ListenerNotReady);
      return false;
    }
    std::uint8_t v = static_cast<std::uint8_t>(Read() & ~(atn_ | clock_));
    v = ((byte >> bit) & 1) != 0 ? static_cast<std::uint8_t>(v | data_)
                                 : static_cast<std::uint8_t>(v & ~data_);
    Write(v);
    if (!WaitClock(false)) {
      SetStatus(busstatus::ListenerNotReady);
      return false;
    }
  }
  return true;
}

bool FastLink::Receive(std::uint8_t& byte) {
  if (Scripted()) return ScriptedReceive(byte);
  std::uint8_t value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!Announce()) {
      SetStatus(busstatus::TalkerNotReady);
      return false;
    }
    Write(static_cast<std::uint8_t>(Read() & ~atn_ & keep_));
    if (!WaitClock(false)) {
      SetStatus(busstatus::TalkerNotReady);
      return false;
    }
    value = static_cast<std::uint8_t>(value << 1 | ((Read() & data_) != 0 ? 1 : 0));
  }
  byte = value;
  return true;
}

bool FastLink::HalfPair(bool atn, std::uint8_t& value) {
  const std::uint8_t now = Read();
  Write(static_cast<std::uint8_t>((atn ? now | atn_ : now & ~atn_) & keep_));
  if (!WaitClock(atn)) {
    SetStatus(busstatus::TalkerNotReady);
    return false;
  }
  value = static_cast<std::uint8_t>(value << 1 | ((Read() & data_) != 0 ? 1 : 0));
  return true;
}

bool FastLink::ReceivePairs(std::uint8_t& byte) {
  if (Scripted()) return ScriptedReceive(byte);
  std::uint8_t value = 0;
  for (int pair = 0; pair < 4; ++pair) {
    if (!HalfPair(true, value) || !HalfPair(false, value)) return false;
  }
  byte = value;
  return true;
}
