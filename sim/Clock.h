// Virtual time of the simulated machine, counted in interval-timer ticks (1,193,182 per
// second). Nothing in the simulation reads the host clock, so every run is reproducible.
#pragma once

#include <cstdint>

namespace sim {

using Ticks = std::uint64_t;

constexpr Ticks kTicksPerSecond = 1193182;
constexpr Ticks kNever = ~Ticks{0};

// One inb or outb on the ISA bus: about a microsecond.
constexpr Ticks kPortAccess = 1;

constexpr Ticks Micros(std::uint64_t us) { return (us * kTicksPerSecond + 500000) / 1000000; }
constexpr Ticks Millis(std::uint64_t ms) { return Micros(ms * 1000); }
constexpr double Seconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

class VirtualClock {
 public:
  Ticks Now() const { return now_; }
  void Advance(Ticks by) { now_ += by; }

 private:
  Ticks now_ = 0;
};

}  // namespace sim
