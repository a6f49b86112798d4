// Simulated 6502 cycles per host second: the figure that says whether a drive can run
// faster than real time. Reported as the "cycles" rate counter.
//
// Measured on the development machine (release build, 2 cores): the instruction mix of the
// functional test 354 M cycles/s, the drive's checksum loop 524 M, VIA polling 468 M; a 1541
// runs at 1 M cycles/s, so one host core carries several hundred drives' worth of time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/M6502.h"
#include "sim/Via6522.h"

namespace {

// 64 KB of RAM, with page $18 optionally answered by a VIA as a drive board would do it:
// catch the chip up to the access cycle, then read or write its register.
class Board : public sim::M6502Bus {
 public:
  explicit Board(bool withVia) : cpu(*this) {
    cpu.MapRam(0, 256, ram.data());
    if (withVia) {
      cpu.MapRead(0x18, nullptr);
      cpu.MapWrite(0x18, nullptr);
    }
  }
  std::uint8_t Read(std::uint16_t address) override {
    CatchUp();
    if ((address >> 8) == 0x18) return via.Read(static_cast<std::uint8_t>(address));
    return ram[address];
  }
  void Write(std::uint16_t address, std::uint8_t value) override {
    CatchUp();
    if ((address >> 8) == 0x18) {
      via.Write(static_cast<std::uint8_t>(address), value);
    } else {
      ram[address] = value;
    }
  }
  void CatchUp() {
    via.Tick(static_cast<std::uint32_t>(cpu.Cycles() - viaClock));
    viaClock = cpu.Cycles();
  }

  std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(0x10000);
  sim::Via6522 via;
  std::uint64_t viaClock = 0;
  sim::M6502 cpu;
};

void RunCycles(benchmark::State& state, Board& board) {
  constexpr std::uint64_t kSlice = 20000;  // 20 ms of a 1 MHz drive per host step
  std::uint64_t cycles = 0;
  for (auto _ : state) {
    cycles += board.cpu.Run(kSlice);
    board.CatchUp();
  }
  state.counters["cycles"] =
      benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}

// Klaus Dormann's functional test: every documented instruction in a broad mix.
void FunctionalTestMix(benchmark::State& state) {
  Board board(false);
  const std::string path =
      std::string(KELPTON_SHARED_DIR) + "/testdata/6502/6502_functional_test.bin";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file || std::fread(board.ram.data(), 1, 0x10000, file) != 0x10000) {
    if (file) std::fclose(file);
    state.SkipWithError("functional test binary not present");
    return;
  }
  std::fclose(file);
  board.cpu.pc = 0x0400;
  // The test ends in a JMP-to-itself loop after about 96 million cycles; keep measuring
  // the varied part by starting over whenever it gets there.
  constexpr std::uint64_t kSlice = 20000;
  std::uint64_t cycles = 0;
  for (auto _ : state) {
    cycles += board.cpu.Run(kSlice);
    if (board.cpu.pc == 0x3469) {
      state.PauseTiming();
      std::FILE* again = std::fopen(path.c_str(), "rb");
      if (again) {
        if (std::fread(board.ram.data(), 1, 0x10000, again) != 0x10000)
          state.SkipWithError("short read");
        std::fclose(again);
      }
      board.cpu.pc = 0x0400;
      state.ResumeTiming();
    }
  }
  state.counters["cycles"] =
      benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(FunctionalTestMix);

// A drive's inner loop: an EOR checksum over a 256-byte buffer through (zp),Y, repeated.
void ChecksumLoop(benchmark::State& state) {
  Board board(false);
  const std::uint8_t code[] = {
      0xA9, 0x00,        // $0400 LDA #0
      0xA0, 0x00,        //       LDY #0
      0x51, 0x30,        // $0404 EOR ($30),Y
      0xC8,              //       INY
      0xD0, 0xFB,        //       BNE $0404
      0x85, 0x3A,        //       STA $3A
      0x4C, 0x00, 0x04,  //       JMP $0400
  };
  for (std::size_t i = 0; i < sizeof code; ++i) board.ram[0x0400 + i] = code[i];
  board.ram[0x30] = 0x00;
  board.ram[0x31] = 0x03;
  board.cpu.pc = 0x0400;
  RunCycles(state, board);
}
BENCHMARK(ChecksumLoop);

// The slow path: polling a VIA interrupt flag through the bus while its free-running timer
// runs, as the drive controller waits for its next tick.
void ViaPolling(benchmark::State& state) {
  Board board(true);
  const std::uint8_t code[] = {
      0xA9, 0x40,        // $0400 LDA #$40
      0x8D, 0x0B, 0x18,  //       STA $180B   free-running T1
      0xA9, 0x00,        //       LDA #0
      0x8D, 0x04, 0x18,  //       STA $1804
      0xA9, 0x3A,        //       LDA #$3A
      0x8D, 0x05, 0x18,  //       STA $1805   start, period $3A02
      0x2C, 0x0D, 0x18,  // $040F BIT $180D
      0x50, 0xFB,        //       BVC $040F
      0xAD, 0x04, 0x18,  //       LDA $1804   clears the flag
      0x4C, 0x0F, 0x04,  //       JMP $040F
  };
  for (std::size_t i = 0; i < sizeof code; ++i) board.ram[0x0400 + i] = code[i];
  board.cpu.pc = 0x0400;
  RunCycles(state, board);
}
BENCHMARK(ViaPolling);

}  // namespace
