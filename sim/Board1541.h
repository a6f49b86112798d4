// The processor board of a 1541 (also serving the 1570 and the 1571 in 1541 mode): a 6502 at
// 1 MHz, 2 KB of RAM with its mirrors, VIA1 at $1800 on the serial bus (with the ATN
// acknowledge gate), VIA2 at $1C00 on the disk (stepper, motor, LED, density, write protect,
// SYNC, the data port with byte ready on CA1 and on the processor's SO pin, write mode on
// CB2), and our small ROM (sim/rom/Rom1541.asm).
//
// The board runs only while code the DOS started (M-E, B-E, U3..U8) is running; the DOS
// itself is C++ (sim/dos/). Every chip runs in lock step with the virtual clock: RunTo(t)
// brings the processor, both VIAs and the turning disk to the drive cycle of tick t, exactly
// (drive cycles are counted from time 0, so no conversion drifts). The job queue the ROM's
// timer interrupt serves is run by a controller in C++ (Board1541Jobs.cpp) at the ROM's trap.
//
// Not modelled: the 1571's 2 MHz mode, side select and its own chips; the density bits
// changing the bit rate (a track is read at the rate it was recorded at).
#pragma once

#include <cstdint>
#include <functional>

#include "sim/Clock.h"
#include "sim/M6502.h"
#include "sim/SerialBus.h"
#include "sim/Via6522.h"
#include "sim/disk/Track.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/DriveMemory.h"
#include "sim/dos/Mechanics.h"

namespace sim {

class Board1541 : public M6502Bus, public dos::IoSpace {
 public:
  enum class Stop { Running, Returned, Jammed };

  Board1541(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
            std::uint8_t unit);
  ~Board1541() override;

  // The ROM's reset: the chips set up as the DOS leaves them.
  void PowerOn(Ticks at);
  // Starts the processor at `address` as the DOS's main loop calls code: its RTS returns to
  // the DOS. `bus` are the lines now; the DOS's own pulls are handed over to VIA1.
  void Start(std::uint16_t address, Ticks at, const Lines& bus, bool clk, bool data, bool atna);
  void RunTo(Ticks at);
  void Halt() { stop_ = Stop::Returned; }
  Stop State() const { return stop_; }
  bool Running() const { return stop_ == Stop::Running; }

  // The serial bus as VIA1 sees it, from now on.
  void SetBus(const Lines& lines);
  // What the board pulls: CLK and DATA from VIA1 port B, DATA also through the ATN gate.
  Lines Pulls(bool atnAsserted) const;
  // Told whenever VIA1's bus outputs may have changed, with the tick of the change.
  void OnPullsChanged(std::function<void(Ticks)> f) { pullsChanged_ = std::move(f); }

  // For tests and the debugger.
  M6502& Cpu() { return cpu_; }
  std::uint64_t Cycle() const { return offset_ + cpu_.Cycles(); }

  // Drive cycles (1 MHz) and ticks: cycle c runs from TickOf(c).
  static std::uint64_t CycleAt(Ticks t);
  static Ticks TickOf(std::uint64_t cycle);

  // dos::IoSpace: M-R and M-W of the chips' registers.
  std::uint8_t IoRead(std::uint16_t address) override;
  void IoWrite(std::uint16_t address, std::uint8_t value) override;

 private:
  // M6502Bus: I/O and unmapped space.
  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

  void CatchUp(std::uint64_t cycle);
  void SyncVias(std::uint64_t cycle);
  void UpdateIrq();
  void ScheduleVias();
  bool HandleTrap();

  // The disk (Board1541Disk.cpp).
  void SyncDisk();  // head, motor and speed changed: where the bit stream is now
  void AdvanceDisk(std::uint64_t cycle);
  void DiskBit();
  void ByteReady();
  void SetDiskInputs();
  void PortBChanged();
  void FlushWrites();

  // The job controller (Board1541Jobs.cpp).
  void ControllerTick();
  void ContinueJobs();
  void JobExit();
  bool DiskJob(int slot, std::uint8_t code);
  void Stall(std::uint64_t cycles);
  void StepToward(int halfTrack);

  dos::DriveMemory& memory_;
  dos::DiskImage& disk_;
  dos::Mechanics& mechanics_;
  std::uint8_t unit_;
  M6502 cpu_;
  Via6522 via1_, via2_;
  std::uint64_t offset_ = 0;  // drive cycle = offset_ + cpu_.Cycles()
  std::uint64_t viaCycle_ = 0, nextViaEvent_ = 0;
  Stop stop_ = Stop::Returned;
  std::function<void(Ticks)> pullsChanged_;
  Lines bus_;

  // Disk state.
  disk::Track* track_ = nullptr;
  int halfTrack_ = 34;
  bool motor_ = false;
  std::uint8_t phase_ = 0;
  std::uint64_t bit_ = 0;        // bits of the stream that have passed
  std::uint64_t bitCycle_ = ~std::uint64_t{0};  // the cycle the next bit passes (none: not turning)
  std::uint64_t bitQ_ = 0, bitNum_ = 0, bitDen_ = 1, bitStep_ = 0;  // exact spacing of the bits
  int ones_ = 0, bitCount_ = 0;
  bool sync_ = false;
  std::uint8_t shift_ = 0, latch_ = 0, writeShift_ = 0;
  bool dirty_[84] = {};

  // Job controller state.
  int tick_ = 0, spinUntil_ = 0, lastJobTick_ = 0;
  int scanSlot_ = -1, jobSlot_ = -1;
  std::uint8_t savedS_ = 0;
};

}  // namespace sim
