// Stopwatch on the host's steady clock, or on a clock a test installed.
#include "app/copy/Stopwatch.h"

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

StopwatchClock& InstalledClock() {
  static StopwatchClock clock = Clock::now;
  return clock;
}

}  // namespace

void InstallStopwatchClock(StopwatchClock clock) {
  InstalledClock() = clock ? std::move(clock) : StopwatchClock(Clock::now);
}

Stopwatch::Stopwatch() : start_(InstalledClock()()) {}

std::uint32_t Stopwatch::Hundredths() const {
  const auto elapsed = InstalledClock()() - start_;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return ms > 0 ? static_cast<std::uint32_t>(ms / 10) : 0u;
}
