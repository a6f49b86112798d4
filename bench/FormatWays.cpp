// Formatting the disk in a virtual 1541 each way: the drive's DOS alone ("N:NAME,ID", which
// the program sends to a 1581 or a double-sided 1571), and our format routine, which writes
// and reads back every track in the drive before the DOS writes the BAM and the directory
// (what a 1541 gets): virtual seconds (what a real drive would take) and host seconds.
//
// Measured on the release build: by the DOS about 19.3 virtual s (0.43 host s), by our
// routine about 18.9 virtual s (1.0 host s) for 35 tracks: the routine spends about two
// turns a track (one written, about one more read back from sector 0 on) and 8 ms a
// half-track stepping, which is what the DOS's own format takes too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "SimDriveRig.h"
#include "cbmfs/FormatDisk.h"
#include "media/DosCommand.h"
#include "platform/Status.h"

namespace {

void Format(benchmark::State& state, const std::function<void()>& format) {
  double virtualSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    bench::SimDriveRig rig;
    SetStatus(0);
    const double v0 = rig.Machine().MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    format();
    virtualSeconds += rig.Machine().MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    if (GetStatus() != 0) state.SkipWithError("the format failed");
  }
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["host_s"] = hostSeconds / static_cast<double>(state.iterations());
}

void BM_FormatByDos(benchmark::State& s) {
  Format(s, [] { SendDosCommand(8, "N:WORK,00"); });
}
void BM_FormatByRoutine(benchmark::State& s) {
  Format(s, [] { FormatDisk(8, 1, "WORK,00"); });
}

BENCHMARK(BM_FormatByDos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FormatByRoutine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
