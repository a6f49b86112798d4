// Reading and writing a 64 KB file through a DOS channel of a virtual 1541, with each
// routine set: bytes per virtual second (what a real drive would give) and per host second
// (how fast the simulation runs).
//
// Measured on the release build (2-core machine, another build running alongside):
//   read,  timer routines:       168 bytes per virtual s,  17,700 per host s (105 x real time)
//   read,  delay-loop routines:   70 bytes per virtual s,   7,800 per host s (112 x)
//   write, timer routines:       502 bytes per virtual s,  46,800 per host s  (93 x)
//   write, delay-loop routines:  280 bytes per virtual s,  33,900 per host s (121 x)
// Reading costs a whole TALK, secondary address and UNTALK for every byte (BusReadByte),
// writing one LISTEN for the whole file: hence reading's lower rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SimDriveRig.h"

namespace {

constexpr std::size_t kFileSize = 64 * 1024;

void Write(const std::string& data) {
  std::uint8_t sa = 2;
  BusOpen(2, 8, sa, "BIG,S,W");
  BusWrite(2, data);
  BusClose(2);
}

void Transfer(benchmark::State& state, bool old, bool reading) {
  const std::string data(kFileSize, '\x5A');
  double virtualSeconds = 0, hostSeconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bench::SimDriveRig rig(old ? bench::Routines::Old : bench::Routines::Timer);
    if (reading) Write(data);
    const double v0 = rig.Machine().MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    if (reading) {
      std::uint8_t sa = 2;
      BusOpen(2, 8, sa, "BIG,S,R");
      std::size_t n = 0;
      while (n < kFileSize + 1) {
        BusReadByte(2);
        ++n;
        if (GetStatus() != 0) break;
      }
      BusClose(2);
      bytes += n;
    } else {
      Write(data);
      bytes += data.size();
    }
    virtualSeconds += rig.Machine().MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
  }
  state.counters["bytes_per_virtual_s"] = static_cast<double>(bytes) / virtualSeconds;
  state.counters["bytes_per_host_s"] = static_cast<double>(bytes) / hostSeconds;
  state.counters["virtual_s_per_host_s"] = virtualSeconds / hostSeconds;
}

void BM_ReadTimerRoutines(benchmark::State& s) { Transfer(s, false, true); }
void BM_ReadOldRoutines(benchmark::State& s) { Transfer(s, true, true); }
void BM_WriteTimerRoutines(benchmark::State& s) { Transfer(s, false, false); }
void BM_WriteOldRoutines(benchmark::State& s) { Transfer(s, true, false); }

BENCHMARK(BM_ReadTimerRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadOldRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteTimerRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteOldRoutines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
