// Inside the bus driver: its one state record and the port-level helpers both routine sets
// share (line bits through the shadow byte, the interval timer, the bounded waits). Not
// for use outside bus/.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Machine.h"

namespace busdrv {

struct FileEntry {
  std::uint8_t file = 0;  // 0 marks a free entry
  std::uint8_t secondary = 0;
  std::uint8_t device = 0;
};

struct State {
  std::uint16_t control = 0;  // control port address, 0 until initialised
  std::uint8_t shadow = 0;
  std::uint8_t clk = 0x02, data = 0x08, atn = 0x01;
  std::uint8_t pending = 0;
  bool havePending = false;
  bool eoi = false;
  std::uint32_t timeout = 0;  // T
  // Old routines.
  bool old = false;
  std::uint16_t delay = 120;   // D
  std::uint8_t repeats = 1;    // V
  std::array<FileEntry, 15> files{};
  int openCount = 0;
};

// The driver's state, and the machine whose ports it drives.
State& Driver();
platform::Machine& Ports();

// The control register through the shadow (the old routines repeat every access V times).
void WriteShadow();
void Assert(std::uint8_t mask);
void Release(std::uint8_t mask);
std::uint8_t ReadLines();
bool IsAsserted(std::uint8_t mask);

// Interval timer channel 2: program it, pulse its gate, read the byte it was set up for.
void StartTimer(std::uint8_t control, std::uint8_t count);
std::uint8_t ReadTimer();
void ChannelZeroGuard(std::uint8_t n);

// A safety net for loops on the timer: no correct timer needs this many polls.
constexpr std::uint32_t kMaxTimerPolls = 1u << 20;

// The three waits. `asserted` is the wanted state of the line `mask`.
bool WaitWindowed(std::uint8_t mask, bool asserted);
bool WaitCounted(std::uint8_t mask, bool asserted);
bool WaitShortWindow(std::uint8_t mask, bool asserted, std::uint8_t high, std::uint8_t limit);

// Parts of BusInit both sets share: the base address, and the probe of the data register.
std::uint16_t BaseOf(std::uint16_t port);
bool ProbeData(std::uint16_t base);
void SetMasks(std::uint8_t cable);
void ClearFiles();
// Takes the port at `base` with the given control-register start value: drives the data
// lines low, stops timer 2's gate, forgets every logical file and pending byte, and sets the
// line masks of the cable.
void SelectPort(std::uint16_t base, std::uint8_t shadow, std::uint8_t cable, bool old);

}  // namespace busdrv
