// The job controller behind the ROM's timer interrupt: every tick (14.85 ms) it looks at the
// job queue ($00-$05, track and sector of each in $06-$11) from slot 5 down and works on the
// jobs whose bit 7 is set, as the drive's controller does: the motor is switched on and
// given 60 ticks to spin up, the head steps one half-track a tick to the job's track, then a
// read ($80), write ($90), verify ($A0), seek ($B0) happens on the turning disk (the
// processor waits while the block passes the head), or a bump ($C0) puts the head on track
// 1. Jump ($D0) starts the code in the job's buffer at once, execute ($E0) once the motor
// runs and the head is on the job's track; that code ends with LDA #result / JMP $F969.
// Results are the controller's codes (1 = ok, 2..11 errors, $0F for a drive number other
// than 0). The motor goes off 255 ticks after the last job. A 1571 in its own mode finds
// tracks 36..70 on the second side (the headers there carry 36..70).
#include <algorithm>
#include <array>

#include "asm6502/rom1541.h"
#include "sim/Board1541.h"
#include "sim/disk/Sectors.h"

namespace sim {

namespace rom = asm6502::rom1541;

namespace {
constexpr int kSpinUpTicks = 60;
constexpr int kMotorOffTicks = 255;
constexpr std::uint16_t kHeaderId = 0x12;   // master disk ID
constexpr std::uint16_t kLastHeader = 0x16; // ID, ID, track, sector, checksum
constexpr std::uint16_t kHeadTrack = 0x22;
}  // namespace

void Board1541::ControllerTick() {
  ++tick_;
  scanSlot_ = 5;
  ContinueJobs();
}

void Board1541::ContinueJobs() {
  std::uint8_t* ram = memory_.Ram();
  for (; scanSlot_ >= 0; --scanSlot_) {
    const int slot = scanSlot_;
    const std::uint8_t code = ram[slot];
    if ((code & 0x80) == 0) continue;
    lastJobTick_ = tick_;
    if ((code & 0x01) != 0) {
      ram[slot] = 0x0F;  // only drive 0
      continue;
    }
    const std::uint8_t kind = code & 0xF0;
    if (kind == 0xD0 || kind == 0xE0) {
      if (kind == 0xE0 && !DiskJob(slot, code)) continue;
      // The code runs inside the interrupt, on the controller's stack.
      savedS_ = cpu_.s;
      jobSlot_ = slot;
      --scanSlot_;
      cpu_.pc = static_cast<std::uint16_t>(0x0300 + 0x100 * slot);
      return;
    }
    DiskJob(slot, code);
  }
  if (motor_ && tick_ - lastJobTick_ > kMotorOffTicks) {
    via2_.Write(0, static_cast<std::uint8_t>(via2_.PortBOutput() & ~0x04));
    PortBChanged();
  }
  cpu_.pc = rom::at_irqexit;
}

void Board1541::JobExit() {
  if (jobSlot_ >= 0) memory_.Ram()[jobSlot_] = cpu_.a;
  jobSlot_ = -1;
  cpu_.s = savedS_;
  ContinueJobs();
}

// Brings the motor and the head where the job needs them; once they are there, a disk job
// is done (true is returned for an execute job, whose code may start).
bool Board1541::DiskJob(int slot, std::uint8_t code) {
  std::uint8_t* ram = memory_.Ram();
  if (!motor_) {
    via2_.Write(0, static_cast<std::uint8_t>(via2_.PortBOutput() | 0x04));
    PortBChanged();
    spinUntil_ = tick_ + kSpinUpTicks;
  }
  if (tick_ < spinUntil_) return false;
  const std::uint8_t kind = code & 0xF0;
  if (kind == 0xC0) {
    StepToward(0);
    if (halfTrack_ != 0) return false;
    ram[kHeadTrack] = 1;
    ram[slot] = disk::job::Ok;
    return false;
  }
  const int track = ram[6 + 2 * slot];
  const int sector = ram[7 + 2 * slot];
  const bool secondSide = model1571_ && nativeMode_ && track > 35;
  const int cylinder = secondSide ? track - 35 : track;
  if (track < 1 || cylinder > 42) {
    ram[slot] = disk::job::HeaderNotFound;
    return false;
  }
  if (model1571_ && nativeMode_) {
    // The controller sets the side on VIA1's PA2, as the code it runs would see it.
    const auto side = static_cast<std::uint8_t>(secondSide ? 0x04 : 0);
    via1_.Write(1, static_cast<std::uint8_t>((via1_.PortAOutput() & ~0x04) | side));
    PortAChanged();
  }
  if (halfTrack_ != 2 * (cylinder - 1)) {
    StepToward(2 * (cylinder - 1));
    return false;
  }
  ram[kHeadTrack] = static_cast<std::uint8_t>(track);
  if (kind == 0xE0) return true;
  if (track_ == nullptr || track_->Empty()) {
    ram[slot] = disk::job::NoSync;
    return false;
  }
  const disk::DiskId id{ram[kHeaderId], ram[kHeaderId + 1]};
  const std::size_t from = static_cast<std::size_t>(bit_ % track_->Bits());
  std::uint8_t* buffer = ram + 0x300 + 0x100 * slot;
  std::array<std::uint8_t, 256> data{};
  disk::Access a;
  switch (kind) {
    case 0xB0: {  // seek: any header tells the disk's ID
      disk::DiskId found;
      if (!disk::HeaderIdOf(*track_, found)) {
        ram[slot] = disk::job::NoSync;
        return false;
      }
      ram[kHeaderId] = ram[kLastHeader] = found.id1;
      ram[kHeaderId + 1] = ram[kLastHeader + 1] = found.id2;
      ram[kLastHeader + 2] = static_cast<std::uint8_t>(track);
      ram[slot] = disk::job::Ok;
      return false;
    }
    case 0x90:
      if (disk_.WriteProtected()) {
        ram[slot] = 8;
        return false;
      }
      a = disk::WriteSector(*track_, track, sector, id, from, buffer);
      if (a.code == disk::job::Ok) dirty_[side_][halfTrack_] = true;
      break;
    case 0xA0:
      a = disk::ReadSector(*track_, track, sector, id, from, data.data());
      if (a.code == disk::job::Ok && !std::equal(data.begin(), data.end(), buffer)) a.code = 7;
      break;
    default:  // read
      a = disk::ReadSector(*track_, track, sector, id, from, data.data());
      if (a.code == disk::job::Ok || a.code == disk::job::DataChecksum) {
        std::copy(data.begin(), data.end(), buffer);
      }
      break;
  }
  // The controller is busy while the block passes the head.
  const std::uint64_t until = static_cast<std::uint64_t>(
      disk::Wide{bit_ + a.bitsUsed} * (60ull * kUnitsPerSecond * 1000ull) / bitDen_);
  if (until > Units()) Stall(until - Units());
  ram[slot] = a.code;
  return false;
}

void Board1541::StepToward(int halfTrack) {
  if (halfTrack == halfTrack_) return;
  const std::uint8_t next = static_cast<std::uint8_t>((phase_ + (halfTrack > halfTrack_ ? 1 : 3)) & 3);
  via2_.Write(0, static_cast<std::uint8_t>((via2_.PortBOutput() & ~0x03) | next));
  PortBChanged();
}

}  // namespace sim
