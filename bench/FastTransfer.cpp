// Whole disks between a virtual 1541 (35 tracks) or 1581 and memory through the drive's DOS (Speed 1,
// "U1"/"U2" per block) and through the uploaded block routine (Speed 2), in copy mode 0
// (every block): virtual seconds (what a real drive would take) and host seconds.
//
// Measured (virtual seconds do not depend on the build; a heavily loaded machine, so no host
// figures worth keeping; 1541 figures also by "kelptool read-disk/write-disk --timing"):
// 1541 read, Speed 1 420.4 virtual s, Speed 2 82.1 virtual s, 5.1 times faster; 1541
// write, Speed 1 291.4, Speed 2 148.4 virtual s; 1581 read, Speed 2 162.1 virtual s for its
// 3200 blocks. The 1541 routine reads the wanted sector and the one after it in one pass of the
// job queue, so a track costs about one turn of the disk per two blocks; the bus's bit
// handshakes take the rest. The 1581 at Speed 1 is still to be taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bus/Bus.h"
#include "cbmfs/DiskCopy.h"
#include "model/BlockList.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/dos/Dos.h"

namespace {

struct Rig {
  explicit Rig(bool d1581) {
    path = (std::filesystem::temp_directory_path() /
            ("kelpton-fastbench-" + std::to_string(::getpid()) + (d1581 ? ".d81" : ".d64")))
               .string();
    sim::dos::CreateFormattedImage(path, d1581 ? sim::dos::Layout::D81 : sim::dos::Layout::D64,
                                   "BENCH", "BE");
    auto m = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
    std::string why;
    m->AddDrive(8, d1581 ? sim::dos::Model::D1581 : sim::dos::Model::D1541, path, why);
    machine = m.get();
    platform::InstallMachine(std::move(m));
    machine->RunFor(sim::Millis(1300));
    InstallTimerRoutines();
    BusInit(1, cable::X1541);
  }
  ~Rig() {
    platform::InstallMachine(nullptr);
    std::filesystem::remove(path);
  }
  std::string path;
  sim::SimMachine* machine;
};

// `prepare` runs before the clocks start.
template <typename Prepare, typename Work>
void Measure(benchmark::State& state, Prepare prepare, Work work) {
  double virtualSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    Rig rig(state.range(1) == 1581);
    prepare();
    const double v0 = rig.machine->MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    if (!work()) state.SkipWithError("the disk could not be copied");
    virtualSeconds += rig.machine->MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
  }
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["host_s"] = hostSeconds / static_cast<double>(state.iterations());
}

void BM_ReadDisk(benchmark::State& state) {
  const auto speed = static_cast<std::uint16_t>(state.range(0));
  Measure(state, [] {}, [speed] { return ReadDisk(8, speed, copymode::AllBlocks) != nullptr; });
}

void BM_WriteDisk(benchmark::State& state) {
  const auto speed = static_cast<std::uint16_t>(state.range(0));
  TBlockList disk;
  Measure(
      state, [&disk] { disk = ReadDisk(8, 2, copymode::AllBlocks); },
      [&disk, speed] { return disk && WriteDisk(8, speed, copymode::AllBlocks, disk.get()); });
}

// Arguments: the speed, the drive.
BENCHMARK(BM_ReadDisk)->ArgsProduct({{1, 2}, {1541, 1581}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteDisk)->ArgsProduct({{1, 2}, {1541, 1581}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
