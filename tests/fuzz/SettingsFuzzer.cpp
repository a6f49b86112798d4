// The settings file ("kelpton.cfg") as found in the program folder: read it, write it, and
// read what was written, which must come out as the same file again.
#include <cstdint>
#include <string>

#include "config/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TConfig first;
  first.ReadSettings(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = first.WriteSettings();
  TConfig second;
  second.ReadSettings(written);
  if (second.WriteSettings() != written) __builtin_trap();
  return 0;
}
