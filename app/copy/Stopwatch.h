// The stopwatch that times operations: Lap gives the hundredths of a second since its last
// call (or program start) and starts again; FormatDuration shows such a count.
#pragma once

#include <cstdint>
#include <string>

std::int32_t Lap();
// hh:mm'ss.hh, every part two digits.
std::string FormatDuration(std::int32_t hundredths);

// The duration of the last timed operation, in hundredths (the shell's command shows it).
std::int32_t& LastOperationTime();
