// The user's key binding file ("kelpton.key") against the command table the build makes:
// every binding read must name a command of the table.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/Config.h"
#include "config/KeyBindings.h"
#include "platform/HostFile.h"

namespace {

const CommandTable& Table() {
  static const CommandTable table = [] {
    std::string bytes;
    if (platform::ReadWholeFile(KELPTON_BIN_DIR "/kelpton.cmd", bytes) != 0) std::abort();
    auto parsed = ParseCommandTable(bytes);
    if (!parsed) std::abort();
    return *parsed;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TConfig config;
  ReadKeyBindings(std::string(reinterpret_cast<const char*>(data), size), Table(), config);
  for (const TKeyBinding* b = config.KeyBindings.get(); b != nullptr; b = b->Next.get()) {
    bool known = false;
    for (const auto& [name, number] : Table().commands) known = known || number == b->Command;
    if (!known) __builtin_trap();
  }
  return 0;
}
