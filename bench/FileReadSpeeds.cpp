// A 100-block file (written as the DOS lays files out, interleave 10 from track 17 down)
// read from a virtual 1541 at each speed: 1 through the drive's DOS, 2 block by block
// through the block routine, 3 with the file reader routine, which sends the file's blocks
// of a track in the order they pass the head. Virtual seconds (what a real drive would
// take) and host seconds.
//
// Measured (virtual seconds do not depend on the build; the debug build under load, so no
// host figures worth keeping): Speed 1 53.0 virtual s, Speed 2 23.1, Speed 3 14.7 (of which
// 2.9 s find the drive alone on the bus and upload the 808-byte routine, 11.0 s bring the
// 100 records). A 336-byte record takes about 90 ms over the bus at two bits a handshake,
// so the drive sends every tenth or eleventh sector as it passes (0, 11, 1, 12, ... on a
// track the file fills): about 104 ms a block, against about 210 ms at Speed 2, where
// every block costs nearly a turn of the disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "SimDriveRig.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"

namespace {

constexpr int kBlocks = 100;

std::string FileBytes() {
  std::string bytes(static_cast<std::size_t>(kBlocks * 254), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

void BM_ReadFile(benchmark::State& state) {
  const auto speed = static_cast<std::uint16_t>(state.range(0));
  const std::string bytes = FileBytes();
  double virtualSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    TDirEntry entry{.Blocks = kBlocks, .Name = "HUNDRED", .FileType = ftype::Prg};
    bench::SimDriveRig rig(bench::Routines::Timer, [&](const std::string& image) {
      TBlockList data = DataListFromBytes(bytes);
      WriteFile(data.get(), entry, ImageMedium(image));
      auto dir = ReadDirectory(ImageMedium(image));
      if (dir && dir->Entries.Count() == 1) entry = dir->Entries.At(0);
    });
    const double v0 = rig.Machine().MachineSeconds();
    const auto h0 = std::chrono::steady_clock::now();
    TBlockList got = ReadFile(entry, DriveMedium(8, speed));
    virtualSeconds += rig.Machine().MachineSeconds() - v0;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    if (BytesFromDataList(got.get()) != bytes) state.SkipWithError("the file did not read back");
  }
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["host_s"] = hostSeconds / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ReadFile)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
