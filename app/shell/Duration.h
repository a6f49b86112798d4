// The duration of a timed operation as the shell shows it: hours ":" minutes "'" seconds "."
// hundredths, each two digits ("00:01'05.30"). Hours past 99 keep all their digits.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

std::string FormatDuration(std::uint32_t hundredths);

}  // namespace shell
