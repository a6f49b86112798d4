// A whole 35-track disk read from a virtual 1541 in copy mode 0 at the three speeds, in one
// run: Speed 1 (the drive's DOS, "U1" per block), Speed 2 (the block routine, one handshake
// per bit), Speed 3 (the track reader: whole tracks of raw GCR, two bits per handshake,
// decoded on the PC). Virtual seconds (what a real drive would take) and host seconds.
//
// Measured (empty formatted disk, copy mode 0; virtual seconds do not depend on the build):
// Speed 3 49.5 s, Speed 2 80.8 s, Speed 1 419.1 s. Of Speed 3's time about 2.9 s go to
// starting the routine (drive search, "I", the 768-byte upload, spin-up) and 0.7 s to
// ending it; a track of 21 sectors takes about 1.4 s: 48 ms a sector on the bus (336
// bytes at about 144 drive cycles each, two bits per handshake), about 19 ms a sector
// waiting for and reading it off the disk, a few ms stepping.
#include <benchmark/benchmark.h>

#include <chrono>

#include "SimDriveRig.h"
#include "cbmfs/DiskCopy.h"
#include "model/BlockList.h"

namespace {

void BM_ReadWholeDisk(benchmark::State& state) {
  const auto speed = static_cast<std::uint16_t>(state.range(0));
  double virtualSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    bench::SimDriveRig rig;
    const double v0 = rig.Machine().MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    TBlockList disk = ReadDisk(8, speed, 0);
    if (!disk) state.SkipWithError("the disk could not be read");
    virtualSeconds += rig.Machine().MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
  }
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["host_s"] = hostSeconds / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ReadWholeDisk)->Arg(3)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
