// Builds the command table "kelpton.cmd" from the readable lists data/keys.txt and
// data/commands.txt: mkcmd KEYS COMMANDS OUTPUT.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/KeyBindings.h"
#include "platform/HostFile.h"

namespace {

bool ReadList(const char* path, std::vector<std::pair<std::string, std::uint16_t>>& list) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, value;
    if (!(fields >> name >> value) || name.size() > 15) {
      std::fprintf(stderr, "mkcmd: %s: bad line: %s\n", path, line.c_str());
      return false;
    }
    list.emplace_back(name, static_cast<std::uint16_t>(std::strtoul(value.c_str(), nullptr, 0)));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkcmd KEYS COMMANDS OUTPUT\n");
    return 2;
  }
  CommandTable table;
  if (!ReadList(argv[1], table.keys) || !ReadList(argv[2], table.commands)) return 1;
  return platform::WriteWholeFile(argv[3], BuildCommandTable(table)) == 0 ? 0 : 1;
}
