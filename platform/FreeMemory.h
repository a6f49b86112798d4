// The free memory the program may still use for file data: KELPTON_HEAP=<bytes> when set
// (so a shortage can be tried out), else the host's MemAvailable.
#pragma once

#include <cstdint>

namespace platform {

std::uint64_t FreeHeap();

}  // namespace platform
