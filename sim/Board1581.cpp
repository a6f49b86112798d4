/*
 * Runs a 1581 board around its CIA: each access to $4000-$5FFF first brings the CIA up to the
 * current unit, and then reschedules its next timer event. Writes to port B or its direction
 * register signal new bus pulls, and port A's motor bit drives the mechanics. On each controller
 * tick ContinueJobs scans the slots from 8 down. Disk jobs go to the image after a stall timed by
 * the mechanics. Jump jobs, and execute jobs that are ready, point the PC at their buffer; JobExit
 * then stores A as the result, restores the stack and resumes the scan.
 */
#include "sim/Board1581.h"

#include <algorithm>

#include "asm6502/rom1581.h"

namespace sim {

namespace rom = asm6502::rom1581;

namespace {
// Slot n's job code sits at kJobs + n, and its track and sector at kHeaders + 2n and kHeaders + 2n
// + 1; for the last slot, 8, that is $0A, $1B and $1C.
constexpr std::uint16_t kJobs = 0x02, kHeaders = 0x0B;
constexpr int kSlots = 9;
constexpr int kTracks = 80, kSectors = 40;
// CIA port A.
constexpr std::uint8_t kDriveReady = 0x02, kMotorOff = 0x04, kDiskUnchanged = 0x80;
// Job results.
constexpr std::uint8_t kGood = 0x00, kNoBlock = 0x02, kVerifyError = 0x07, kProtected = 0x08;
}  // namespace

Board1581::Board1581(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
                     std::uint8_t unit)
    : DriveBoard(memory, unit), disk_(disk), mechanics_(mechanics) {
  // 8 KB of RAM from $0000, the ROM from $8000; the CIA, the disk controller and unmapped
  // space come to Read and Write.
  cpu_.MapRam(0x00, 0x20, memory_.Ram());
  UseRom(rom::at_idle, rom::at_return, rom::at_jobs, rom::at_jobexit);
}

void Board1581::ResetChips() {
  cia_.Reset();
  ciaUnit_ = Units();
  SetClock(true);
  SetPortAInputs();
  // Port B's bus and write-protect inputs and FLAG are set only through SetBus, so default lines
  // give them a first value.
  SetBus(Lines{});
}

void Board1581::Started(Ticks at, bool clk, bool data, bool atna) {
  cia_.Write(1, static_cast<std::uint8_t>((data ? 0x02 : 0) | (clk ? 0x08 : 0) | (atna ? 0x10 : 0)));
  const bool motor = mechanics_.MotorOn(at);
  // PA2 low means the motor runs: a turning motor clears it and a stopped one sets it, and the
  // other port A outputs stay as they were.
  cia_.Write(0, static_cast<std::uint8_t>((cia_.PortAOutput() & ~kMotorOff) | (motor ? 0 : kMotorOff)));
  Schedule();
}

void Board1581::ControllerTick() {
  scanSlot_ = kSlots - 1;
  ContinueJobs();
}

void Board1581::SyncCia(std::uint64_t unit) {
  RunChip(ciaUnit_, unit, [this](std::uint32_t n) { cia_.Tick(n); });
  cpu_.SetIrq(cia_.Irq());
}

void Board1581::Schedule() {
  const std::uint32_t next = cia_.CyclesToTimerEvent();
  // UINT32_MAX from the CIA means no timer is counting, so no event is due.
  nextEvent_ = next == UINT32_MAX ? ~std::uint64_t{0} : ciaUnit_ + UnitsOf(next);
}

void Board1581::CatchUp(std::uint64_t unit) { SyncCia(unit); }

void Board1581::EventDue(std::uint64_t unit) {
  SyncCia(unit);
  Schedule();
}

std::uint8_t Board1581::Read(std::uint16_t address) {
  if (address < 0x4000 || address >= 0x6000) return 0;  // the disk controller, unmapped space
  CatchUp(Units());
  // Only the low four bits pick the register, so the CIA repeats every 16 bytes: $4C01 reads
  // register 1.
  const std::uint8_t v = cia_.Read(static_cast<std::uint8_t>(address & 0x0F));
  cpu_.SetIrq(cia_.Irq());
  Schedule();
  return v;
}

void Board1581::Write(std::uint16_t address, std::uint8_t value) {
  if (address < 0x4000 || address >= 0x6000) return;
  CatchUp(Units());
  const auto reg = static_cast<std::uint8_t>(address & 0x0F);
  cia_.Write(reg, value);
  if (reg == 1 || reg == 3) PullsChanged();
  if (reg == 0 || reg == 2) {
    const std::uint8_t out = static_cast<std::uint8_t>(cia_.PortAOutput() & cia_.DdrA());
    // The motor runs only while PA2 is an output driven low, so turning PA2 into an input stops
    // it. The mechanics hear only a change, so repeated writes leave their timing alone.
    const bool motor = (cia_.DdrA() & kMotorOff) != 0 && (out & kMotorOff) == 0;
    const Ticks now = TickOf(Units());
    if (motor != mechanics_.MotorOn(now)) mechanics_.SetMotor(motor, now);
  }
  cpu_.SetIrq(cia_.Irq());
  Schedule();
}

// Port A's inputs: the disk is there (drive ready, 0), it has not been changed, and the
// unit's switches on PA3/PA4.
void Board1581::SetPortAInputs() {
  // Unit 8 gives 0, unit 9 0x08, unit 10 0x10 and unit 11 0x18.
  const auto switches = static_cast<std::uint8_t>(((unit_ - 8) & 3) << 3);
  cia_.SetPortAInput(static_cast<std::uint8_t>(0x65 | switches | kDiskUnchanged |
                                               (disk_.IsOpen() ? 0 : kDriveReady)));
}

void Board1581::SetBus(const Lines& lines) {
  if (Running()) CatchUp(Units());
  // Inputs come through inverters (1 = line low), as on a 1541; PB6: 0 = write protected.
  cia_.SetPortBInput(static_cast<std::uint8_t>((lines.data ? 0x01 : 0) | (lines.clk ? 0x04 : 0) |
                                               (lines.atn ? 0x80 : 0) |
                                               (disk_.WriteProtected() ? 0 : 0x40) | 0x3A));
  cia_.SetFlag(!lines.atn);  // ATN's assertion is a falling edge on FLAG
  cpu_.SetIrq(cia_.Irq());
}

Lines Board1581::Pulls(bool atnAsserted) const {
  return PortPulls(static_cast<std::uint8_t>(cia_.PortBOutput() & cia_.DdrB()), atnAsserted);
}

void Board1581::ContinueJobs() {
  std::uint8_t* ram = memory_.Ram();
  for (; scanSlot_ >= 0; --scanSlot_) {
    const int slot = scanSlot_;
    const std::uint8_t code = ram[kJobs + slot];
    if ((code & 0x80) == 0) continue;
    const std::uint8_t kind = code & 0xF0;
    // DiskJob runs here for an execute job and below for every other kind, so no job is done
    // twice. An execute job whose block is out of range gets its result and does not start.
    if (kind == 0xD0 || (kind == 0xE0 && DiskJob(slot, code))) {
      // The code runs inside the interrupt, on the controller's stack.
      savedS_ = cpu_.s;
      jobSlot_ = slot;
      // Stepping past this slot makes JobExit's ContinueJobs resume with the next lower slot.
      --scanSlot_;
      cpu_.pc = static_cast<std::uint16_t>(0x0300 + 0x100 * slot);
      return;
    }
    if (kind != 0xE0) DiskJob(slot, code);
  }
  cpu_.pc = rom::at_irqexit;
}

void Board1581::JobExit() {
  // A becomes the slot's result; a value with bit 7 set leaves the job pending for the next scan.
  if (jobSlot_ >= 0) memory_.Ram()[kJobs + jobSlot_] = cpu_.a;
  jobSlot_ = -1;
  cpu_.s = savedS_;
  ContinueJobs();
}

bool Board1581::DiskJob(int slot, std::uint8_t code) {
  std::uint8_t* ram = memory_.Ram();
  std::uint8_t& result = ram[kJobs + slot];
  const int track = ram[kHeaders + 2 * slot];
  const int sector = ram[kHeaders + 2 * slot + 1];
  std::uint8_t* buffer = ram + 0x300 + 0x100 * slot;
  const bool seeks = code == 0x80 || code == 0x90 || code == 0xA0 || code == 0xB0 || code == 0x8C ||
                     code == 0xA8 || (code & 0xF0) == 0xE0;
  if (code == 0xC0) {
    mechanics_.Bump();
    result = kGood;
    return false;
  }
  if (!seeks) {
    result = kGood;  // motor, lights, cache housekeeping: nothing a disk of blocks needs
    return false;
  }
  // Only tracks 1..80 and sectors 0..39 pass; track 0 or sector 40 fails at once, with no stall.
  if (track < 1 || track > kTracks || sector >= kSectors) {
    result = kNoBlock;
    return false;
  }
  // The processor is held while the mechanics work and the block passes the head.
  const Ticks now = TickOf(Units());
  const Ticks took = mechanics_.Access(track, sector, kSectors, now);
  const std::uint64_t until = UnitAt(now + took);
  if (until > Units()) Stall(until - Units());
  // An execute job starts once its head is placed, without moving a block.
  if ((code & 0xF0) == 0xE0) return true;
  dos::Block block{};
  std::uint8_t got = dos::job::Ok;
  switch (code) {
    case 0x80:
      got = disk_.Read(track, sector, block);
      if (got == dos::job::Ok || got == 5) std::copy(block.begin(), block.end(), buffer);
      break;
    case 0x90:
      if (disk_.WriteProtected()) {
        got = kProtected;
        break;
      }
      std::copy(buffer, buffer + block.size(), block.begin());
      got = disk_.Write(track, sector, block);
      break;
    case 0xA0:
      got = disk_.Read(track, sector, block);
      if (got == dos::job::Ok && !std::equal(block.begin(), block.end(), buffer)) got = kVerifyError;
      break;
    default:  // seeks
      break;
  }
  // The image's Ok becomes the 1581's 0, and other codes pass through, so a protected disk gives
  // 8.
  result = got == dos::job::Ok ? kGood : got;
  return false;
}

}  // namespace sim
