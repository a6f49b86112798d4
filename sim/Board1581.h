// The processor board of a 1581: a 6502 at 2 MHz, 8 KB of RAM at $0000-$1FFF, the 8520 CIA
// at $4000 (port A: side, drive ready, motor, the unit switches, the LEDs, disk change;
// port B: the serial bus as on a 1541's VIA1, with the ATN acknowledge gate, write protect on
// PB6; ATN also on the FLAG pin) and our small ROM (sim/rom/Rom1581.asm).
//
// The job queue ($02-$0A for buffers 0-6 at $0300-$09FF and the two map buffers, track and
// sector of each in $0B-$1C) is served on the CIA's timer B tick by a controller in C++: a
// read ($80), write ($90), verify ($A0), seek ($B0, $8C, $A8) or restore ($C0) takes the time
// the drive's mechanics take (spin-up, 6 ms steps, a turn to read a track into the cache),
// with the processor held (RDY) meanwhile; jump ($D0) and execute ($E0) run the job's buffer.
// Results are the 1581's: 0 for a good job, 2 for a block the disk has not, 8 for a
// write-protected disk, the image's error byte for a damaged block.
//
// The disk stays blocks (the D81 file): the WD1772 at $6000 and an MFM surface are not
// modelled (its registers read 0); what code can see of the disk comes through the jobs.
#pragma once

#include <cstdint>

#include "sim/Cia8520.h"
#include "sim/DriveBoard.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/Mechanics.h"

namespace sim {

class Board1581 : public DriveBoard {
 public:
  Board1581(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
            std::uint8_t unit);

  void SetBus(const Lines& lines) override;
  Lines Pulls(bool atnAsserted) const override;

 private:
  std::uint8_t Read(std::uint16_t address) override;
  void Write(std::uint16_t address, std::uint8_t value) override;

  void CatchUp(std::uint64_t unit) override;
  void EventDue(std::uint64_t unit) override;
  void ResetChips() override;
  void Started(Ticks at, bool clk, bool data, bool atna) override;

  void SyncCia(std::uint64_t unit);
  void Schedule();
  void SetPortAInputs();

  // The job controller.
  void ControllerTick() override;
  void ContinueJobs();
  void JobExit() override;
  // Does the job in `slot`; true when it is an execute job whose code may start now.
  bool DiskJob(int slot, std::uint8_t code);

  dos::DiskImage& disk_;
  dos::Mechanics& mechanics_;
  Cia8520 cia_;
  std::uint64_t ciaUnit_ = 0;
  int scanSlot_ = -1, jobSlot_ = -1;
  std::uint8_t savedS_ = 0;
};

}  // namespace sim
