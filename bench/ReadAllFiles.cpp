// Taking every file off a 144-file disk image in one run of "kelptool read IMAGE '*' DIR/",
// against one listing of the same image by cc1541: both as whole program runs (start-up,
// reading, writing), as a user meets them. The kelptool run should take less than twice the
// listing.
//
// Measured on the development machine (release build, ext4, 2 cores shared with a load
// average of 15 to 20): the kelptool run 26 to 29 ms, the cc1541 listing 9 to 14 ms (with
// the output folder on tmpfs 20 against 11 ms). In processor time (perf stat) the run takes
// 5.6 ms against the listing's 2.0 ms; a "kelptool dir" alone takes 3.0 ms, most of it
// loading the C++ library. Each file costs about 14 system calls: the image opened and
// closed by its read, a seek and read per block, the name looked up, the file created and
// written. New files are written without the temporary copy and disk flush that rewriting
// an existing file takes; with them, the run took 650 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The shared folder beside the sources, or the one $KELPTON_SHARED_DIR names.
std::string Image() {
  const char* shared = std::getenv("KELPTON_SHARED_DIR");
  return std::string(shared != nullptr ? shared : KELPTON_SHARED_DIR) +
         "/testdata/realworld-media/d64/lorenz-2.15-disk1.d64";
}

std::string BinDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Runs a program with its output thrown away; its exit status, or -1.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_KelptoolReadAllFiles(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("kelpton-readall-" + std::to_string(::getpid())))
                              .string();
  const std::string kelptool = BinDir() + "/kelptool";
  const std::string image = Image();
  if (!std::filesystem::exists(image)) state.SkipWithError(("not present: " + image).c_str());
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    if (Run({kelptool, "read", image, "*", out + "/"}) != 0) {
      state.SkipWithError("kelptool read failed");
      break;
    }
  }
  std::size_t files = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator f(out, ec), end; !ec && f != end; f.increment(ec)) {
    ++files;
  }
  state.counters["files"] = static_cast<double>(files);
  std::filesystem::remove_all(out, ec);
}

void BM_Cc1541Listing(benchmark::State& state) {
  const std::string image = Image();
  for (auto _ : state) {
    if (Run({"cc1541", image}) != 0) {
      state.SkipWithError("cc1541 is not installed or failed");
      break;
    }
  }
}

BENCHMARK(BM_KelptoolReadAllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cc1541Listing)->Unit(benchmark::kMillisecond);

}  // namespace
