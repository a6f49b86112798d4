// The command table ("kelpton.cmd", 18-byte records): a table that parses is built again
// from what was read and must parse to the same lists.
#include <cstdint>
#include <string>

#include "config/KeyBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = ParseCommandTable(std::string(reinterpret_cast<const char*>(data), size));
  if (!table) return 0;
  const auto again = ParseCommandTable(BuildCommandTable(*table));
  if (!again || again->keys != table->keys || again->commands != table->commands) __builtin_trap();
  for (const auto& [name, code] : table->keys) LookupName(name, table->keys);
  return 0;
}
