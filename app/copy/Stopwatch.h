// Timing an operation: a Stopwatch started when the work begins gives the hundredths of a
// second since then. Operations report that duration to their caller (OperationTime); the
// application keeps the last one for its "time of last operation" box. Tests may install a
// clock of their own to make durations exact.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

using StopwatchClock = std::function<std::chrono::steady_clock::time_point()>;
// An empty clock restores the host's steady clock.
void InstallStopwatchClock(StopwatchClock clock);

class Stopwatch {
 public:
  Stopwatch();
  // Hundredths of a second since the stopwatch was made.
  std::uint32_t Hundredths() const;

 private:
  std::chrono::steady_clock::time_point start_;
};

// What a timed operation reports: its duration in hundredths of a second, or nothing when it
// ended before its work began (the last operation time then stays as it was).
using OperationTime = std::optional<std::uint32_t>;
