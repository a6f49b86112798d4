// Free memory from the environment or /proc/meminfo.
#include "platform/FreeMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {

std::uint64_t FreeHeap() {
  if (const char* heap = std::getenv("KELPTON_HEAP"); heap != nullptr && *heap != '\0') {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(heap, &end, 10);
    if (end != heap) return n;
  }
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kb = 0;
  std::string unit;
  while (meminfo >> key >> kb >> unit) {
    if (key == "MemAvailable:") return kb * 1024;
  }
  return 64ull << 20;  // no figure from the host: assume a modest amount rather than none
}

}  // namespace platform
