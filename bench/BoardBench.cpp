// The drive's processor board at work: simulated drive seconds per host second while the
// drive's 6502 reads the turning disk in a byte-ready loop (nothing else happening), and
// while a routine streams the disk's bytes to the PC on the bus lines with its own
// handshake, the PC polling the lines through its port (the board is exactly where every
// access finds it). Reported as "drive_s_per_host_s" by the wall clock and as
// "drive_s_per_cpu_s" by the processor time the benchmark had; the simulation must stay
// well above 50.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "SimDriveRig.h"
#include "asm6502/bench_Spin.h"
#include "asm6502/bench_Stream.h"

namespace {

// The shared rig with the command channel open, starting routines uploaded to $0500.
struct Rig {
  Rig() {
    std::uint8_t sa = 15;
    BusOpen(15, 8, sa, "");
  }
  void Start(const std::uint8_t* code, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 32) {
      const std::size_t k = std::min<std::size_t>(32, n - i);
      const auto at = static_cast<std::uint16_t>(0x0500 + i);
      BusWrite(15, std::string("M-W") + static_cast<char>(at & 0xFF) + static_cast<char>(at >> 8) +
                       static_cast<char>(k) + std::string(reinterpret_cast<const char*>(code + i), k));
    }
    BusWrite(15, std::string("M-E\x00\x05", 5));
  }
  bench::SimDriveRig drive;
  sim::SimMachine* machine = &drive.Machine();
};

// Host time by the wall clock and by this thread's processor time: on a loaded machine the
// wall clock also counts the time other programs had the processor.
struct HostTime {
  double wall = 0, cpu = 0;
  static double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  struct Span {
    HostTime& into;
    std::chrono::steady_clock::time_point wall0 = std::chrono::steady_clock::now();
    double cpu0 = CpuNow();
    ~Span() {
      into.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
      into.cpu += CpuNow() - cpu0;
    }
  };
};

void Report(benchmark::State& state, double driveSeconds, const HostTime& host) {
  state.counters["drive_s_per_host_s"] = driveSeconds / host.wall;
  state.counters["drive_s_per_cpu_s"] = driveSeconds / host.cpu;
}

void DriveReadsTheDisk(benchmark::State& state) {
  Rig rig;
  rig.Start(asm6502::bench_Spin::kBytes, sizeof asm6502::bench_Spin::kBytes);
  double drive = 0;
  HostTime host;
  for (auto _ : state) {
    HostTime::Span span{host};
    rig.machine->RunFor(sim::Millis(200));
    drive += 0.2;
  }
  Report(state, drive, host);
}
BENCHMARK(DriveReadsTheDisk)->Unit(benchmark::kMillisecond);

void DriveStreamsToThePc(benchmark::State& state) {
  Rig rig;
  rig.Start(asm6502::bench_Stream::kBytes, sizeof asm6502::bench_Stream::kBytes);
  sim::SimMachine& m = *rig.machine;
  double drive = 0;
  HostTime host;
  std::uint64_t bytes = 0;
  // Waits (bounded) until CLK is pulled (`low`) or released.
  const auto clk = [&](bool low) {
    for (int i = 0; i < 100000; ++i) {
      if (((m.inb(0x37A) & 0x02) != 0) == low) return true;
    }
    state.SkipWithError("the drive stopped sending");
    return false;
  };
  for (auto _ : state) {
    const double v0 = m.MachineSeconds();
    HostTime::Span span{host};
    for (int n = 0; n < 100; ++n) {
      m.outb(0x37A, 0x04);  // ready: DATA released
      for (int b = 0; b < 8; ++b) {
        if (!clk(true) || !clk(false)) return;  // set-up, then the bit
      }
      if (!clk(true)) return;
      m.outb(0x37A, 0x04 | 0x08);  // taken
      m.RunFor(sim::Micros(30));
      ++bytes;
    }
    drive += m.MachineSeconds() - v0;
  }
  Report(state, drive, host);
  state.counters["bytes_per_drive_s"] = static_cast<double>(bytes) / drive;
}
BENCHMARK(DriveStreamsToThePc)->Unit(benchmark::kMillisecond);

}  // namespace
