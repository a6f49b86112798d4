#include "bus/Driver.h"

namespace busdrv {

State& Driver() {
  static State state;
  return state;
}

platform::Machine& Ports() { return platform::CurrentMachine(); }

void WriteShadow() {
  const int n = Driver().old ? Driver().repeats : 1;
  for (int i = 0; i < n; ++i) Ports().outb(Driver().control, Driver().shadow);
}

void Assert(std::uint8_t mask) {
  Driver().shadow = static_cast<std::uint8_t>(Driver().shadow | mask);
  WriteShadow();
}

void Release(std::uint8_t mask) {
  Driver().shadow = static_cast<std::uint8_t>(Driver().shadow & ~mask);
  WriteShadow();
}

std::uint8_t ReadLines() {
  const int n = Driver().old ? Driver().repeats : 1;
  std::uint8_t v = 0;
  for (int i = 0; i < n; ++i) v = Ports().inb(Driver().control);
  return v;
}

bool IsAsserted(std::uint8_t mask) { return (ReadLines() & mask) != 0; }

void StartTimer(std::uint8_t control, std::uint8_t count) {
  Ports().outb(0x43, control);
  Ports().outb(0x42, count);
  // Pulse the gate; the speaker bit stays off.
  const std::uint8_t old = static_cast<std::uint8_t>(Ports().inb(0x61) & ~0x02);
  Ports().outb(0x61, static_cast<std::uint8_t>(old | 0x01));
  Ports().outb(0x61, old);
}

std::uint8_t ReadTimer() { return Ports().inb(0x42); }

void ChannelZeroGuard(std::uint8_t n) {
  for (std::uint32_t i = 0; i < kMaxTimerPolls; ++i) {
    Ports().inb(0x40);
    if (Ports().inb(0x40) >= n) return;
  }
}

bool WaitWindowed(std::uint8_t mask, bool asserted) {
  StartTimer(0xA2, 0x96);
  std::uint32_t steps = 0;
  // A timer that never reaches the window would make this endless; no working one needs
  // more polls than this.
  const std::uint64_t maxPolls = 64ull * Driver().timeout + kMaxTimerPolls;
  for (std::uint64_t polls = 0; polls < maxPolls; ++polls) {
    if (IsAsserted(mask) == asserted) return true;
    if (ReadTimer() > 0xF1) {
      if (++steps >= Driver().timeout) return false;
      Ports().outb(0x42, 0x96);
    }
  }
  return false;
}

bool WaitCounted(std::uint8_t mask, bool asserted) {
  for (std::uint32_t steps = 0; steps < Driver().timeout; ++steps) {
    if (IsAsserted(mask) == asserted) return true;
  }
  return false;
}

bool WaitShortWindow(std::uint8_t mask, bool asserted, std::uint8_t high, std::uint8_t limit) {
  StartTimer(0xA2, high);
  for (std::uint32_t i = 0; i < kMaxTimerPolls; ++i) {
    if (IsAsserted(mask) == asserted) return true;
    if (ReadTimer() >= limit) return false;
  }
  return false;
}

std::uint16_t BaseOf(std::uint16_t port) {
  return port >= 1 && port <= 4 ? Ports().LptBase(port) : port;
}

bool ProbeData(std::uint16_t base) {
  const std::uint8_t first = Ports().inb(base);
  Ports().outb(base, static_cast<std::uint8_t>(~first));
  return Ports().inb(base) != first;
}

void SetMasks(std::uint8_t cable) {
  if (cable == 0) {  // Orvelix
    Driver().clk = 0x01;
    Driver().data = 0x02;
    Driver().atn = 0x08;
  } else {  // X1541
    Driver().clk = 0x02;
    Driver().data = 0x08;
    Driver().atn = 0x01;
  }
}

void ClearFiles() {
  Driver().files = {};
  Driver().openCount = 0;
}

void SelectPort(std::uint16_t base, std::uint8_t shadow, std::uint8_t cable, bool old) {
  Driver().old = old;
  Driver().control = static_cast<std::uint16_t>(base + 2);
  Driver().shadow = shadow;
  WriteShadow();
  Ports().outb(base, 0);
  Ports().outb(0x61, static_cast<std::uint8_t>(Ports().inb(0x61) & 0xFE));
  ClearFiles();
  Driver().pending = 0;
  Driver().havePending = false;
  Driver().eoi = false;
  SetMasks(cable);
}

}  // namespace busdrv
