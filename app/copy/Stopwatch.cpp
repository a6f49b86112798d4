// Stopwatch on the host's steady clock.
#include "app/copy/Stopwatch.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& LastLap() {
  static Clock::time_point t = Clock::now();
  return t;
}

// Started with the program, as the stopwatch always was.
[[maybe_unused]] const Clock::time_point kStarted = LastLap();

}  // namespace

std::int32_t Lap() {
  const auto now = Clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - LastLap()).count();
  LastLap() = now;
  return static_cast<std::int32_t>(ms / 10);
}

std::string FormatDuration(std::int32_t h) {
  if (h < 0) h = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d'%02d.%02d", h / 360000, h / 6000 % 60,
                h / 100 % 60, h % 100);
  return text;
}

std::int32_t& LastOperationTime() {
  static std::int32_t t = 0;
  return t;
}
