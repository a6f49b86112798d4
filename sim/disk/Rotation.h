// Where a turning disk is under the head at a given virtual time. A track of N bits passes
// the head N times per turn; at `milliRpm` thousandths of a revolution per minute (300000
// nominal) bit k of the endless stream passes at tick ceil(k * 60000 * ticksPerSecond /
// (N * milliRpm)). Integer arithmetic throughout, so no drift builds up over any time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/Clock.h"

namespace sim::disk {

constexpr std::uint32_t kNominalMilliRpm = 300000;

__extension__ using Wide = unsigned __int128;

// Bits of a track of `bits` bits that have passed the head by tick `t` (counted since time 0).
inline std::uint64_t BitsPassed(Ticks t, std::size_t bits, std::uint32_t milliRpm) {
  return static_cast<std::uint64_t>(Wide{t} * bits * milliRpm / (Wide{60000} * kTicksPerSecond));
}

// The first tick by which `k` bits have passed.
inline Ticks TickOfBit(std::uint64_t k, std::size_t bits, std::uint32_t milliRpm) {
  const Wide num = Wide{k} * 60000 * kTicksPerSecond;
  const Wide den = Wide{bits} * milliRpm;
  return static_cast<Ticks>((num + den - 1) / den);
}

}  // namespace sim::disk
