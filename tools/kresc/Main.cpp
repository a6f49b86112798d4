// kresc: the resource compiler.
//   kresc compile SOURCE OUTPUT   resource source to a ".res" file
//   kresc check TABLE RES...      every key of the table is defined in each resource file
//   kresc help SOURCE OUTPUT      help source to a ".hlp" file
// Exit code 0 on success, 1 with messages on standard error otherwise.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/kresc/ResourceSource.h"

namespace {
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Through a temporary file, so a failed run never leaves half a file behind.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int Fail(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) std::cerr << e << "\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "compile") {
    std::string src;
    if (!ReadFile(args[1], src)) return Fail({args[1] + ": cannot read"});
    std::vector<std::string> errors;
    tv::ResourceData data = kresc::ParseResourceSource(src, args[1], errors);
    if (!errors.empty()) return Fail(errors);
    if (!WriteFile(args[2], tv::EncodeResources(data))) return Fail({args[2] + ": cannot write"});
    return 0;
  }
  if (args.size() >= 3 && args[0] == "check") {
    std::string table;
    if (!ReadFile(args[1], table)) return Fail({args[1] + ": cannot read"});
    std::vector<std::string> all;
    for (std::size_t i = 2; i < args.size(); ++i) {
      std::string bytes;
      auto data = ReadFile(args[i], bytes) ? tv::DecodeResources(bytes) : std::nullopt;
      if (!data) {
        all.push_back(args[i] + ": not a resource file");
        continue;
      }
      for (const std::string& m : kresc::CheckKeys(table, args[1], *data))
        all.push_back(args[i] + ": " + m);
    }
    return all.empty() ? 0 : Fail(all);
  }
  if (args.size() >= 3 && args[0] == "help") {
    std::string src;
    if (!ReadFile(args[1], src)) return Fail({args[1] + ": cannot read"});
    std::vector<std::string> errors;
    tv::THelpData data = kresc::ParseHelpSource(src, args[1], errors);
    if (!errors.empty()) return Fail(errors);
    if (!WriteFile(args[2], tv::EncodeHelp(data))) return Fail({args[2] + ": cannot write"});
    return 0;
  }
  std::cerr << "usage: kresc compile SOURCE OUTPUT | check TABLE RES... | help SOURCE OUTPUT\n";
  return 2;
}
