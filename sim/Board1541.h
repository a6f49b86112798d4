// The processor board of a 1541 (also serving the 1570 and the 1571): a 6502 at 1 MHz, 2 KB
// of RAM with its mirrors, VIA1 at $1800 on the serial bus (with the ATN acknowledge gate),
// VIA2 at $1C00 on the disk (stepper, motor, LED, density, write protect, SYNC, the data port
// with byte ready on CA1 and on the processor's SO pin, write mode on CB2), and our small ROM
// (sim/rom/Rom1541.asm).
//
// A 1571 adds VIA1's port A: PA0 the track-1 sensor (0 while the head is on track 1), PA2
// the side (1 = the second side), PA5 the clock (1 = 2 MHz, as in its own mode) and PA7
// byte ready (0 from the latch of a byte until the processor reads VIA2's data port). In its
// own mode the DOS leaves it at 2 MHz, and the job controller finds tracks 36..70 on the
// second side.
//
// The board runs only while code the DOS started (M-E, B-E, U3..U8) is running; the DOS
// itself is C++ (sim/dos/). The job queue the ROM's timer interrupt serves is run by a
// controller in C++ (Board1541Jobs.cpp) at the ROM's trap.
//
// Not modelled: the 1571's fast serial port (its CIA) and MFM controller; the density bits
// changing the bit rate (a track is read at the rate it was recorded at).
#pragma once

#include <cstdint>

#include "sim/DriveBoard.h"
#include "sim/Via6522.h"
#include "sim/disk/Track.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/Mechanics.h"

namespace sim {

class Board1541 : public DriveBoard {
 public:
  // `model1571`: VIA1's port A, the two sides and the 2 MHz clock of a 1571; `nativeMode`
  // tells whether the DOS is in the 1571's own mode when it starts code.
  Board1541(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
            std::uint8_t unit, bool model1571 = false);

  void SetNativeMode(bool on) override { nativeMode_ = on; }

  void SetBus(const Lines& lines) override;
  Lines Pulls(bool atnAsserted) const override;

  int Side() const { return side_; }

 private:
  // M6502Bus: I/O and unmapped space.
  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

  bool CanRunAhead() const override;
  bool IsBusPort(std::uint16_t address) const override {
    return address < 0x8000 && (address & 0x1FFF) >= 0x1800 && (address & 0x1FFF) < 0x1C00;
  }
  void CatchUp(std::uint64_t unit) override;
  void EventDue(std::uint64_t unit) override;
  void ResetChips() override;
  void Started(Ticks at, bool clk, bool data, bool atna) override;
  void Stopped() override { FlushWrites(); }

  void SyncVias(std::uint64_t unit);
  void UpdateIrq();
  void Schedule();
  void PortAChanged();
  void SetPortAInputs();

  // The disk (Board1541Disk.cpp).
  void SyncDisk();  // head, side, motor and speed changed: where the bit stream is now
  void AdvanceDisk(std::uint64_t unit);
  std::uint64_t NextByteEvent();
  void NextCell(std::uint64_t& q, std::uint64_t& num) const;
  void DiskBit();
  void ByteReady();
  void SetDiskInputs();
  void PortBChanged();
  void FlushWrites();

  // The job controller (Board1541Jobs.cpp).
  void ControllerTick() override;
  void ContinueJobs();
  void JobExit() override;
  bool DiskJob(int slot, std::uint8_t code);
  void StepToward(int halfTrack);
  void SelectSide(int side);

  dos::DiskImage& disk_;
  dos::Mechanics& mechanics_;
  const bool model1571_;
  bool nativeMode_ = false;
  Via6522 via1_, via2_;
  std::uint64_t viaUnit_ = 0, nextViaEvent_ = 0;
  Lines bus_;

  // Disk state.
  disk::Track* track_ = nullptr;
  int halfTrack_ = 34;
  int side_ = 0;
  bool motor_ = false;
  std::uint8_t phase_ = 0;
  std::uint64_t bit_ = 0;        // bits of the stream that have passed
  std::uint64_t bitUnit_ = ~std::uint64_t{0};  // the unit the next bit passes (none: not turning)
  std::uint64_t bitQ_ = 0, bitNum_ = 0, bitDen_ = 1, bitStep_ = 0;  // exact spacing of the bits
  std::uint64_t stepQ_ = 0, stepR_ = 0;  // bitStep_ / bitDen_ and its remainder
  std::size_t pos_ = 0, trackBits_ = 1;  // bit_ modulo the track's length
  // The next byte latch (NextByteEvent) and what it was worked out from.
  std::uint64_t byteEvent_ = ~std::uint64_t{0}, plannedFrom_ = ~std::uint64_t{0};
  int plannedCount_ = -1;
  bool plannedWriting_ = false;
  int ones_ = 0, bitCount_ = 0;
  bool sync_ = false;
  bool byteReadyLine_ = false;  // the 1571's PA7, low (true here) until the data port is read
  std::uint8_t shift_ = 0, latch_ = 0, writeShift_ = 0;
  bool dirty_[2][84] = {};

  // Job controller state.
  int tick_ = 0, spinUntil_ = 0, lastJobTick_ = 0;
  int scanSlot_ = -1, jobSlot_ = -1;
  std::uint8_t savedS_ = 0;
};

}  // namespace sim
