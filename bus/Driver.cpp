#include "bus/Driver.h"

namespace busdrv {

State& S() {
  static State state;
  return state;
}

platform::Machine& M() { return platform::CurrentMachine(); }

void WriteShadow() {
  const int n = S().old ? S().repeats : 1;
  for (int i = 0; i < n; ++i) M().outb(S().control, S().shadow);
}

void Assert(std::uint8_t mask) {
  S().shadow = static_cast<std::uint8_t>(S().shadow | mask);
  WriteShadow();
}

void Release(std::uint8_t mask) {
  S().shadow = static_cast<std::uint8_t>(S().shadow & ~mask);
  WriteShadow();
}

std::uint8_t ReadLines() {
  const int n = S().old ? S().repeats : 1;
  std::uint8_t v = 0;
  for (int i = 0; i < n; ++i) v = M().inb(S().control);
  return v;
}

bool IsAsserted(std::uint8_t mask) { return (ReadLines() & mask) != 0; }

void StartTimer(std::uint8_t control, std::uint8_t count) {
  M().outb(0x43, control);
  M().outb(0x42, count);
  // Pulse the gate; the speaker bit stays off.
  const std::uint8_t old = static_cast<std::uint8_t>(M().inb(0x61) & ~0x02);
  M().outb(0x61, static_cast<std::uint8_t>(old | 0x01));
  M().outb(0x61, old);
}

std::uint8_t ReadTimer() { return M().inb(0x42); }

void ChannelZeroGuard(std::uint8_t n) {
  for (std::uint32_t i = 0; i < kMaxTimerPolls; ++i) {
    M().inb(0x40);
    if (M().inb(0x40) >= n) return;
  }
}

bool WaitWindowed(std::uint8_t mask, bool asserted) {
  StartTimer(0xA2, 0x96);
  std::uint32_t steps = 0;
  // A timer that never reaches the window would make this endless; no working one needs
  // more polls than this.
  const std::uint64_t maxPolls = 64ull * S().timeout + kMaxTimerPolls;
  for (std::uint64_t polls = 0; polls < maxPolls; ++polls) {
    if (IsAsserted(mask) == asserted) return true;
    if (ReadTimer() > 0xF1) {
      if (++steps >= S().timeout) return false;
      M().outb(0x42, 0x96);
    }
  }
  return false;
}

bool WaitCounted(std::uint8_t mask, bool asserted) {
  for (std::uint32_t steps = 0; steps < S().timeout; ++steps) {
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
  return port >= 1 && port <= 4 ? M().LptBase(port) : port;
}

bool ProbeData(std::uint16_t base) {
  const std::uint8_t first = M().inb(base);
  M().outb(base, static_cast<std::uint8_t>(~first));
  return M().inb(base) != first;
}

void SetMasks(std::uint8_t cable) {
  if (cable == 0) {  // Orvelix
    S().clk = 0x01;
    S().data = 0x02;
    S().atn = 0x08;
  } else {  // X1541
    S().clk = 0x02;
    S().data = 0x08;
    S().atn = 0x01;
  }
}

void ClearFiles() {
  S().files = {};
  S().openCount = 0;
}

void SelectPort(std::uint16_t base, std::uint8_t shadow, std::uint8_t cable, bool old) {
  S().old = old;
  S().control = static_cast<std::uint16_t>(base + 2);
  S().shadow = shadow;
  WriteShadow();
  M().outb(base, 0);
  M().outb(0x61, static_cast<std::uint8_t>(M().inb(0x61) & 0xFE));
  ClearFiles();
  S().pending = 0;
  S().havePending = false;
  S().eoi = false;
  SetMasks(cable);
}

}  // namespace busdrv
