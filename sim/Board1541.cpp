#include "sim/Board1541.h"

#include <algorithm>

#include "asm6502/rom1541.h"
#include "sim/disk/Rotation.h"

namespace sim {

namespace rom = asm6502::rom1541;

namespace {
// VIA1 port A of a 1571.
constexpr std::uint8_t kTrack1Sensor = 0x01, kSide = 0x04, kTwoMhz = 0x20, kByteReady = 0x80;
}  // namespace

Board1541::Board1541(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
                     std::uint8_t unit, bool model1571)
    : DriveBoard(memory, unit), disk_(disk), mechanics_(mechanics), model1571_(model1571) {
  // RAM answers at $0000 and every $2000 below $8000; the ROM fills $8000-$FFFF (a 16 KB
  // ROM twice). Everything else (the VIAs, unmapped space) comes to Read and Write.
  for (int mirror : {0x00, 0x20, 0x40, 0x60}) cpu_.MapRam(static_cast<std::uint8_t>(mirror), 8, memory_.Ram());
  UseRom(rom::at_idle, rom::at_return, rom::at_jobs, rom::at_jobexit);
}

void Board1541::ResetChips() {
  via1_.Reset();
  via2_.Reset();
  viaUnit_ = Units();
  SetPortAInputs();
}

void Board1541::Started(Ticks at, bool clk, bool data, bool atna) {
  via1_.Write(0, static_cast<std::uint8_t>((data ? 0x02 : 0) | (clk ? 0x08 : 0) | (atna ? 0x10 : 0)));
  halfTrack_ = mechanics_.HalfTrack();
  side_ = mechanics_.Side();
  motor_ = mechanics_.MotorOn(at);
  if (model1571_) {
    // As the DOS leaves a 1571: its clock, the side it last used; the controller's tick
    // stays 14.85 ms at either clock.
    via1_.Write(3, kSide | kTwoMhz | 0x02);
    via1_.Write(1, static_cast<std::uint8_t>((nativeMode_ ? kTwoMhz : 0) | (side_ != 0 ? kSide : 0)));
    via2_.Write(6, 0x00);
    via2_.Write(7, nativeMode_ ? 0x74 : 0x3A);
    PortAChanged();
  }
  // Port B as the DOS left the mechanics: phase of the head, motor, density of the track.
  phase_ = static_cast<std::uint8_t>(halfTrack_ & 3);
  const std::uint8_t zone = disk::ZoneOf(halfTrack_ / 2 + 1);
  via2_.Write(0, static_cast<std::uint8_t>(phase_ | (motor_ ? 0x04 : 0) | (zone << 5)));
  SyncDisk();
  Schedule();
}

void Board1541::SyncVias(std::uint64_t unit) {
  RunChip(viaUnit_, unit, [this](std::uint32_t n) {
    via1_.Tick(n);
    via2_.Tick(n);
  });
  UpdateIrq();
}

void Board1541::Schedule() {
  const std::uint32_t next = std::min(via1_.CyclesToTimerFlag(), via2_.CyclesToTimerFlag());
  nextViaEvent_ = next == UINT32_MAX ? ~std::uint64_t{0} : viaUnit_ + UnitsOf(next);
  nextEvent_ = std::min(nextViaEvent_, NextByteEvent());
}

void Board1541::EventDue(std::uint64_t unit) {
  if (unit >= byteEvent_) AdvanceDisk(unit);
  if (unit >= nextViaEvent_) SyncVias(unit);
  Schedule();
}

// The PC reaches the processor only through VIA1: its port B (read in step) and ATN on CA1,
// which matters only while that interrupt could be taken. A reset must find the disk as it
// was, so nothing runs ahead while the head writes.
bool Board1541::CanRunAhead() const {
  return via2_.Cb2Output() && (cpu_.IrqMasked() || (via1_.InterruptsEnabled() & 0x02) == 0);
}

void Board1541::UpdateIrq() { cpu_.SetIrq(via1_.Irq() || via2_.Irq()); }

void Board1541::CatchUp(std::uint64_t unit) {
  AdvanceDisk(unit);
  SyncVias(unit);
}

std::uint8_t Board1541::Read(std::uint16_t address) {
  const std::uint16_t a = address & 0x1FFF;
  if (a < 0x1800) return 0;  // nothing answers between RAM and the VIAs
  if (a < 0x1C00 && !MayTouchBusPort()) return 0xFF;
  CatchUp(Units());
  const auto reg = static_cast<std::uint8_t>(a & 0x0F);
  const std::uint8_t v = a < 0x1C00 ? via1_.Read(reg) : via2_.Read(reg);
  if (model1571_ && a >= 0x1C00 && (reg == 1 || reg == 15) && byteReadyLine_) {
    byteReadyLine_ = false;
    SetPortAInputs();
  }
  UpdateIrq();
  Schedule();
  return v;
}

void Board1541::Write(std::uint16_t address, std::uint8_t value) {
  if (address >= 0x8000) return;  // ROM
  const std::uint16_t a = address & 0x1FFF;
  if (a < 0x1800) return;
  if (a < 0x1C00 && !MayTouchBusPort()) return;
  CatchUp(Units());
  const auto reg = static_cast<std::uint8_t>(a & 0x0F);
  if (a < 0x1C00) {
    via1_.Write(reg, value);
    if (reg == 0 || reg == 2) PullsChanged();
    if (model1571_ && (reg == 1 || reg == 3 || reg == 15)) PortAChanged();
  } else {
    via2_.Write(reg, value);
    if (reg == 0 || reg == 2 || reg == 12) PortBChanged();
  }
  UpdateIrq();
  Schedule();
}

// VIA1 port A of a 1571 was written: the clock and the side.
void Board1541::PortAChanged() {
  const std::uint8_t out = static_cast<std::uint8_t>(via1_.PortAOutput() & via1_.DdrA());
  SetClock((out & kTwoMhz) != 0);
  SelectSide((out & kSide) != 0 ? 1 : 0);
}

void Board1541::SetPortAInputs() {
  if (!model1571_) return;
  via1_.SetPortAInput(static_cast<std::uint8_t>(0x7E & ~kTrack1Sensor) |
                      (halfTrack_ == 0 ? 0 : kTrack1Sensor) | (byteReadyLine_ ? 0 : kByteReady));
}

void Board1541::SetBus(const Lines& lines) {
  if (Running()) CatchUp(Units());
  bus_ = lines;
  // Inputs come through inverters: 1 = line low. PB5/PB6: the unit's address jumpers.
  const auto jumpers = static_cast<std::uint8_t>(((unit_ - 8) & 3) << 5);
  via1_.SetPortBInput(static_cast<std::uint8_t>((lines.data ? 0x01 : 0) | (lines.clk ? 0x04 : 0) |
                                                jumpers | (lines.atn ? 0x80 : 0) | 0x1A));
  via1_.SetCa1(lines.atn);
  UpdateIrq();
}

Lines Board1541::Pulls(bool atnAsserted) const {
  return PortPulls(static_cast<std::uint8_t>(via1_.PortBOutput() & via1_.DdrB()), atnAsserted);
}

}  // namespace sim
