#include "sim/Pit.h"

namespace sim {

Pit::Pit() {
  // The BIOS leaves channel 0 counting the full 65536 in mode 3 from power-on.
  Channel& c0 = ch_[0];
  c0.mode = 3;
  c0.access = 3;
  c0.reload = 0;
  c0.gate = true;
  c0.running = true;
  c0.loadedAt = 0;
}

std::uint16_t Pit::Value(const Channel& c, Ticks now) const {
  if (!c.running) return c.frozen;
  const Ticks elapsed = now - c.loadedAt;
  const std::uint32_t n = c.loaded;
  switch (c.mode) {
    case 2:
      return static_cast<std::uint16_t>(n - elapsed % n);
    case 3: {
      // Counts down by two and reloads every half period.
      const std::uint32_t half = n / 2 == 0 ? 1 : n / 2;
      return static_cast<std::uint16_t>(n - 2 * (elapsed % half));
    }
    default:  // modes 0 and 1 wrap through 0xFFFF after the terminal count
      return static_cast<std::uint16_t>((n - elapsed) & 0xFFFF);
  }
}

bool Pit::Output(int channel, Ticks now) const {
  const Channel& c = ch_[static_cast<std::size_t>(channel)];
  const std::uint32_t n = c.loaded;
  if (!c.running) return c.mode != 0;
  const Ticks elapsed = now - c.loadedAt;
  switch (c.mode) {
    case 0:
    case 1:
      return elapsed >= n;  // low (mode 1) or low after the count is written (mode 0) until 0
    case 3:
      return (elapsed % n) < n / 2;
    default:
      return true;
  }
}

void Pit::Start(Channel& c, Ticks now) {
  c.running = true;
  c.loadedAt = now;
  c.loaded = c.reload == 0 ? 65536u : c.reload;
}

std::uint8_t Pit::ReadCounter(int channel, Ticks now) {
  Channel& c = ch_[static_cast<std::size_t>(channel)];
  std::uint16_t v = c.latched ? c.latch : Value(c, now);
  std::uint8_t out;
  if (c.access == 1) {
    out = static_cast<std::uint8_t>(v);
  } else if (c.access == 2) {
    out = static_cast<std::uint8_t>(v >> 8);
  } else {
    out = c.readHigh ? static_cast<std::uint8_t>(v >> 8) : static_cast<std::uint8_t>(v);
    c.readHigh = !c.readHigh;
    if (c.readHigh) return out;
  }
  c.latched = false;
  return out;
}

void Pit::WriteCounter(int channel, std::uint8_t value, Ticks now) {
  Channel& c = ch_[static_cast<std::size_t>(channel)];
  if (c.access == 1) {
    c.reload = value;
  } else if (c.access == 2) {
    c.reload = static_cast<std::uint16_t>(value << 8);
  } else if (!c.writeHigh) {
    c.pendingLow = value;
    c.writeHigh = true;
    return;
  } else {
    c.reload = static_cast<std::uint16_t>(c.pendingLow | (value << 8));
    c.writeHigh = false;
  }
  c.armed = true;
  // Modes 0, 2 and 3 (re)start on a written count while the gate is high; mode 1 waits
  // for the next rising edge of the gate, so a count written while it runs changes
  // nothing until then.
  if (c.mode == 0 || ((c.mode == 2 || c.mode == 3) && !c.running)) {
    if (c.gate) Start(c, now);
  }
}

void Pit::WriteControl(std::uint8_t value, Ticks now) {
  const int channel = value >> 6;
  if (channel == 3) return;  // read-back command: not used
  Channel& c = ch_[static_cast<std::size_t>(channel)];
  const int access = (value >> 4) & 3;
  if (access == 0) {  // counter latch
    if (!c.latched) {
      c.latch = Value(c, now);
      c.latched = true;
      c.readHigh = false;
    }
    return;
  }
  c.frozen = Value(c, now);
  c.running = false;
  c.armed = false;
  c.latched = false;
  c.readHigh = false;
  c.writeHigh = false;
  c.access = access;
  c.mode = (value >> 1) & 7;
  if (c.mode > 5) c.mode -= 4;  // 6 and 7 alias 2 and 3
}

void Pit::SetGate(int channel, bool high, Ticks now) {
  Channel& c = ch_[static_cast<std::size_t>(channel)];
  const bool rising = high && !c.gate;
  c.gate = high;
  if (rising && c.armed && c.mode != 0) Start(c, now);
  if (rising && c.mode == 0 && c.armed && !c.running) Start(c, now);
}

}  // namespace sim
