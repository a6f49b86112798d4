#include "sim/Board1541.h"

#include "asm6502/rom1541.h"
#include "sim/disk/Rotation.h"

namespace sim {

namespace rom = asm6502::rom1541;

namespace {
constexpr std::uint64_t kCyclesPerSecond = 1000000;
}  // namespace

// Called at every port access the PC makes while code runs: 64-bit arithmetic while it
// cannot overflow (the first 170 days of virtual time), 128-bit after that.
std::uint64_t Board1541::CycleAt(Ticks t) {
  if (t < (Ticks{1} << 44)) return t * kCyclesPerSecond / kTicksPerSecond;
  return static_cast<std::uint64_t>(disk::Wide{t} * kCyclesPerSecond / kTicksPerSecond);
}

Ticks Board1541::TickOf(std::uint64_t cycle) {
  return static_cast<Ticks>((disk::Wide{cycle} * kTicksPerSecond + kCyclesPerSecond - 1) / kCyclesPerSecond);
}

Board1541::Board1541(dos::DriveMemory& memory, dos::DiskImage& disk, dos::Mechanics& mechanics,
                     std::uint8_t unit)
    : memory_(memory), disk_(disk), mechanics_(mechanics), unit_(unit), cpu_(*this) {
  // RAM answers at $0000 and every $2000 below $8000; the ROM fills $8000-$FFFF (a 16 KB
  // ROM twice). Everything else (the VIAs, unmapped space) comes to Read and Write.
  for (int mirror : {0x00, 0x20, 0x40, 0x60}) cpu_.MapRam(static_cast<std::uint8_t>(mirror), 8, memory_.Ram());
  for (int page = 0x80; page <= 0xFF; ++page) {
    cpu_.MapRead(static_cast<std::uint8_t>(page), memory_.RomPage(static_cast<std::uint8_t>(page)));
  }
  memory_.SetIo(this);
}

Board1541::~Board1541() { memory_.SetIo(nullptr); }

void Board1541::PowerOn(Ticks at) {
  via1_.Reset();
  via2_.Reset();
  const std::uint64_t start = CycleAt(at);
  offset_ = start - cpu_.Cycles();
  viaCycle_ = start;
  cpu_.Reset();
  stop_ = Stop::Running;
  // The ROM's reset sets the chips up and ends in the idle loop, where the DOS takes over.
  for (int i = 0; i < 200 && cpu_.pc != rom::at_idle; ++i) cpu_.Step();
  SyncVias(Cycle());
  stop_ = Stop::Returned;
}

void Board1541::Start(std::uint16_t address, Ticks at, const Lines& bus, bool clk, bool data, bool atna) {
  const std::uint64_t start = CycleAt(at);
  // The chips' timers ran on while the DOS worked.
  SyncVias(start);
  offset_ = start - cpu_.Cycles();
  bus_ = bus;
  SetBus(bus);
  via1_.Write(0, static_cast<std::uint8_t>((data ? 0x02 : 0) | (clk ? 0x08 : 0) | (atna ? 0x10 : 0)));
  // The DOS's main loop calls the code with JSR: its RTS comes back to the ROM's return trap.
  cpu_.s = 0x45;
  const std::uint16_t back = rom::at_return - 1;
  memory_.Ram()[0x100 + cpu_.s--] = static_cast<std::uint8_t>(back >> 8);
  memory_.Ram()[0x100 + cpu_.s--] = static_cast<std::uint8_t>(back & 0xFF);
  cpu_.pc = address;
  cpu_.p = static_cast<std::uint8_t>(cpu_.p & ~M6502::kI);  // the DOS runs with interrupts on
  stop_ = Stop::Running;
  halfTrack_ = mechanics_.HalfTrack();
  motor_ = mechanics_.MotorOn(at);
  // Port B as the DOS left the mechanics: phase of the head, motor, density of the track.
  phase_ = static_cast<std::uint8_t>(halfTrack_ & 3);
  const std::uint8_t zone = disk::ZoneOf(halfTrack_ / 2 + 1);
  via2_.Write(0, static_cast<std::uint8_t>(phase_ | (motor_ ? 0x04 : 0) | (zone << 5)));
  SyncDisk();
  ScheduleVias();
}

void Board1541::RunTo(Ticks at) {
  const std::uint64_t target = CycleAt(at);
  while (stop_ == Stop::Running && Cycle() < target) {
    const std::uint64_t now = Cycle();
    if (now >= bitCycle_) AdvanceDisk(now);
    if (now >= nextViaEvent_) {
      SyncVias(now);
      ScheduleVias();
    }
    if (cpu_.pc >= 0xF800 && HandleTrap()) continue;
    cpu_.Step();
    if (cpu_.Jammed()) {
      stop_ = Stop::Jammed;  // the drive's processor has stopped for good
      break;
    }
  }
  if (stop_ != Stop::Running) FlushWrites();
}

bool Board1541::HandleTrap() {
  switch (cpu_.pc) {
    case rom::at_return:
    case rom::at_idle:
      stop_ = Stop::Returned;
      FlushWrites();
      return true;
    case rom::at_jobs:
      ControllerTick();
      return true;
    case rom::at_jobexit:
      JobExit();
      return true;
    default:
      return false;
  }
}

void Board1541::SyncVias(std::uint64_t cycle) {
  while (viaCycle_ < cycle) {
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(cycle - viaCycle_, 1u << 30));
    via1_.Tick(n);
    via2_.Tick(n);
    viaCycle_ += n;
  }
  UpdateIrq();
}

void Board1541::ScheduleVias() {
  const std::uint32_t next = std::min(via1_.CyclesToTimerFlag(), via2_.CyclesToTimerFlag());
  nextViaEvent_ = next == UINT32_MAX ? ~std::uint64_t{0} : viaCycle_ + next;
}

void Board1541::UpdateIrq() { cpu_.SetIrq(via1_.Irq() || via2_.Irq()); }

void Board1541::CatchUp(std::uint64_t cycle) {
  AdvanceDisk(cycle);
  SyncVias(cycle);
}

std::uint8_t Board1541::Read(std::uint16_t address) {
  const std::uint16_t a = address & 0x1FFF;
  if (a < 0x1800) return 0;  // nothing answers between RAM and the VIAs
  CatchUp(Cycle());
  const auto reg = static_cast<std::uint8_t>(a & 0x0F);
  const std::uint8_t v = a < 0x1C00 ? via1_.Read(reg) : via2_.Read(reg);
  UpdateIrq();
  ScheduleVias();
  return v;
}

void Board1541::Write(std::uint16_t address, std::uint8_t value) {
  if (address >= 0x8000) return;  // ROM
  const std::uint16_t a = address & 0x1FFF;
  if (a < 0x1800) return;
  CatchUp(Cycle());
  const auto reg = static_cast<std::uint8_t>(a & 0x0F);
  if (a < 0x1C00) {
    via1_.Write(reg, value);
    if ((reg == 0 || reg == 2) && pullsChanged_) pullsChanged_(TickOf(Cycle()));
  } else {
    via2_.Write(reg, value);
    if (reg == 0 || reg == 2 || reg == 12) PortBChanged();
  }
  UpdateIrq();
  ScheduleVias();
}

std::uint8_t Board1541::IoRead(std::uint16_t address) { return Read(address); }
void Board1541::IoWrite(std::uint16_t address, std::uint8_t value) { Write(address, value); }

void Board1541::SetBus(const Lines& lines) {
  if (stop_ == Stop::Running) CatchUp(Cycle());
  bus_ = lines;
  // Inputs come through inverters: 1 = line low. PB5/PB6: the unit's address jumpers.
  const auto jumpers = static_cast<std::uint8_t>(((unit_ - 8) & 3) << 5);
  via1_.SetPortBInput(static_cast<std::uint8_t>((lines.data ? 0x01 : 0) | (lines.clk ? 0x04 : 0) |
                                                jumpers | (lines.atn ? 0x80 : 0) | 0x1A));
  via1_.SetCa1(lines.atn);
  UpdateIrq();
}

Lines Board1541::Pulls(bool atnAsserted) const {
  const std::uint8_t out = static_cast<std::uint8_t>(via1_.PortBOutput() & via1_.DdrB());
  Lines pulls;
  pulls.clk = (out & 0x08) != 0;
  pulls.data = (out & 0x02) != 0 || (atnAsserted != ((out & 0x10) != 0));
  return pulls;
}

}  // namespace sim
