// The fuzz targets' bodies without libFuzzer: runs saved inputs through them once each.
//   fuzz_replay NAME PATH...   every file given, and every file of every folder given
//   fuzz_replay --all ROOT     ROOT/NAME/ for every target (each must have inputs there)
// A finding stops the program as it stops the fuzzer (a trap or a sanitizer report). Each
// input is handed over in a buffer of exactly its size, so reading past it is caught too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/HostFile.h"

#define FUZZ_TARGET(name) \
  extern "C" int FuzzTarget_##name(const std::uint8_t* data, std::size_t size);
#include "FuzzTargets.inc"
#undef FUZZ_TARGET

namespace {

struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

constexpr Target kTargets[] = {
#define FUZZ_TARGET(name) {#name, FuzzTarget_##name},
#include "FuzzTargets.inc"
#undef FUZZ_TARGET
};

// The files a path stands for, in name order.
std::vector<std::string> InputsOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    for (const auto& item : fs::directory_iterator(path, ec)) {
      if (item.is_regular_file(ec)) files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
  } else if (fs::is_regular_file(path, ec)) {
    files.push_back(path);
  }
  return files;
}

// Runs every input of `paths`; the number run, or -1 when one could not be read.
int Replay(const Target& target, const std::vector<std::string>& paths) {
  int count = 0;
  for (const std::string& path : paths) {
    for (const std::string& file : InputsOf(path)) {
      std::string bytes;
      if (platform::ReadWholeFile(file, bytes) != 0) {
        std::fprintf(stderr, "%s: cannot read %s\n", target.name, file.c_str());
        return -1;
      }
      std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
      target.run(input.data(), input.size());
      ++count;
    }
  }
  return count;
}

const Target* Find(const char* name) {
  for (const Target& t : kTargets) {
    if (std::strcmp(t.name, name) == 0) return &t;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--all") == 0) {
    int failures = 0;
    for (const Target& t : kTargets) {
      const int count = Replay(t, {std::string(argv[2]) + "/" + t.name});
      std::printf("%-10s %4d inputs\n", t.name, std::max(count, 0));
      if (count <= 0) {
        std::fprintf(stderr, "%s: no seeds replayed\n", t.name);
        ++failures;
      }
    }
    return failures == 0 ? 0 : 1;
  }
  const Target* target = argc >= 3 ? Find(argv[1]) : nullptr;
  if (target == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay NAME PATH... | fuzz_replay --all ROOT\ntargets:");
    for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const int count = Replay(*target, std::vector<std::string>(argv + 2, argv + argc));
  std::printf("%s: %d inputs\n", target->name, std::max(count, 0));
  return count < 0 ? 1 : 0;
}
