// Reading a whole 35-track disk from a virtual 1541 through its DOS ("U1" per block) in copy
// modes 0 (every block) and 1 (the blocks the BAM uses): virtual seconds (what a real drive
// would take) and host seconds. The disk holds one file of 100 blocks.
//
// Measured on the release build: mode 0 about 419 virtual s (7.0 host s, and 3.6 host s in
// a later run), mode 1 about 64 virtual s (1.3, later 0.65 host s); "kelptool read-disk 8
// X.d64 --mode 0 --timing" reports the same 420 virtual s for an empty disk (and 4.8 virtual
// s in mode 1, where only the BAM and the directory are used). The bus's byte time
// dominates: each block costs its "U1" command, 256 data bytes and the error-channel line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SimDriveRig.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"

namespace {

// What the disk holds before the drive takes it: one file of 100 blocks.
void PutFile(const std::string& image) {
  TBlockList data = DataListFromBytes(std::string(100 * 254, '\x5A'));
  WriteFile(data.get(), TDirEntry{.Blocks = 100, .Name = "DATA", .FileType = ftype::Prg},
            ImageMedium(image));
}

void ReadWholeDisk(benchmark::State& state, int copyMode) {
  double virtualSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    bench::SimDriveRig rig(bench::Routines::Timer, PutFile);
    const double v0 = rig.Machine().MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    TBlockList disk = ReadDisk(8, 1, copyMode);
    if (!disk) state.SkipWithError("the disk could not be read");
    virtualSeconds += rig.Machine().MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
  }
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["host_s"] = hostSeconds / static_cast<double>(state.iterations());
}

void BM_ReadDiskMode0(benchmark::State& s) { ReadWholeDisk(s, 0); }
void BM_ReadDiskMode1(benchmark::State& s) { ReadWholeDisk(s, 1); }

BENCHMARK(BM_ReadDiskMode0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadDiskMode1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
