#include "sim/DriveBoard.h"

#include <array>
#include <cassert>

#include "sim/disk/Rotation.h"

namespace sim {

// Called at every port access the PC makes while code runs: 64-bit arithmetic while it
// cannot overflow (the first 85 days of virtual time), 128-bit after that.
std::uint64_t DriveBoard::UnitAt(Ticks t) {
  if (t < (Ticks{1} << 43)) return t * kUnitsPerSecond / kTicksPerSecond;
  return static_cast<std::uint64_t>(disk::Wide{t} * kUnitsPerSecond / kTicksPerSecond);
}

Ticks DriveBoard::TickOf(std::uint64_t unit) {
  if (unit < (std::uint64_t{1} << 40)) return (unit * kTicksPerSecond + kUnitsPerSecond - 1) / kUnitsPerSecond;
  return static_cast<Ticks>((disk::Wide{unit} * kTicksPerSecond + kUnitsPerSecond - 1) / kUnitsPerSecond);
}

DriveBoard::DriveBoard(dos::DriveMemory& memory, std::uint8_t unit)
    : memory_(memory), unit_(unit), cpu_(*this) {
  memory_.SetIo(this);
}

DriveBoard::~DriveBoard() { memory_.SetIo(nullptr); }

void DriveBoard::UseRom(std::uint16_t idle, std::uint16_t back, std::uint16_t jobs, std::uint16_t jobExit) {
  for (int page = 0x80; page <= 0xFF; ++page) {
    cpu_.MapRead(static_cast<std::uint8_t>(page), memory_.RomPage(static_cast<std::uint8_t>(page)));
  }
  idleAt_ = idle;
  returnAt_ = back;
  jobsAt_ = jobs;
  jobExitAt_ = jobExit;
}

void DriveBoard::SetClock(bool twoMhz) {
  const std::uint64_t perCycle = twoMhz ? 1 : 2;
  if (perCycle == unitsPerCycle_) return;
  CatchUp(Units());
  unitBase_ = Units();
  cycleBase_ = cpu_.Cycles();
  unitsPerCycle_ = perCycle;
}

void DriveBoard::Stall(std::uint64_t units) {
  cpu_.Stall((units + unitsPerCycle_ - 1) / unitsPerCycle_);
  CatchUp(Units());
}

void DriveBoard::PowerOn(Ticks at) {
  unitBase_ = UnitAt(at);
  cycleBase_ = cpu_.Cycles();
  unitsPerCycle_ = 2;
  ResetChips();
  cpu_.Reset();
  stop_ = Stop::Running;
  // The ROM's reset sets the chips up and ends in the idle loop, where the DOS takes over.
  for (int i = 0; i < 200 && cpu_.pc != idleAt_; ++i) cpu_.Step();
  CatchUp(Units());
  stop_ = Stop::Returned;
}

void DriveBoard::Start(std::uint16_t address, Ticks at, const Lines& bus, bool clk, bool data, bool atna) {
  const std::uint64_t start = UnitAt(at);
  // The chips' timers ran on while the DOS worked.
  CatchUp(start);
  unitBase_ = start;
  cycleBase_ = cpu_.Cycles();
  SetBus(bus);
  // The DOS's main loop calls the code with JSR: its RTS comes back to the ROM's return trap.
  std::uint8_t* ram = memory_.Ram();
  cpu_.s = stackAtStart_;
  const auto back = static_cast<std::uint16_t>(returnAt_ - 1);
  ram[0x100 + cpu_.s--] = static_cast<std::uint8_t>(back >> 8);
  ram[0x100 + cpu_.s--] = static_cast<std::uint8_t>(back & 0xFF);
  cpu_.pc = address;
  cpu_.p = static_cast<std::uint8_t>(cpu_.p & ~M6502::kI);  // the DOS runs with interrupts on
  stop_ = Stop::Running;
  waiting_ = false;
  Started(at, clk, data, atna);
}

void DriveBoard::HandleTrap() {
  const std::uint16_t pc = cpu_.pc;
  if (pc == returnAt_ || pc == idleAt_) {
    ReturnToDos();
  } else if (pc == jobsAt_) {
    ControllerTick();
  } else if (pc == jobExitAt_) {
    JobExit();
  }
}

Lines DriveBoard::PortPulls(std::uint8_t outputs, bool atnAsserted) {
  Lines pulls;
  pulls.clk = (outputs & 0x08) != 0;
  pulls.data = (outputs & 0x02) != 0 || (atnAsserted != ((outputs & 0x10) != 0));
  return pulls;
}

namespace {
constexpr std::uint64_t kAheadUnits = 2000;  // 1 ms: how far a board runs ahead at most
}  // namespace

void DriveBoard::RunTo(Ticks at) {
  const std::uint64_t target = UnitAt(at);
  if (waiting_ && Units() >= target) return;
  waiting_ = false;
  while (stop_ == Stop::Running) {
    const std::uint64_t now = Units();
    const bool ahead = now >= target;
    if (ahead && (now >= target + kAheadUnits || !CanRunAhead())) {
      waiting_ = true;
      break;
    }
    if (now >= nextEvent_) EventDue(now);
    if (cpu_.pc >= trapFrom_ && IsTrap(cpu_.pc)) {
      if (ahead) {  // the DOS and the controller act in step with the PC
        waiting_ = true;
        break;
      }
      HandleTrap();
      continue;
    }
    if (ahead) {
      if (!StepAhead()) {
        waiting_ = true;
        break;
      }
      continue;
    }
    cpu_.Step();
    if (cpu_.Jammed()) {
      stop_ = Stop::Jammed;  // the drive's processor has stopped for good
      Stopped();
      break;
    }
  }
}

namespace {

// What an opcode's accesses beyond its own bytes, the stack and the zero page can reach.
enum class Reach : std::uint8_t { Local, Absolute, AbsoluteX, AbsoluteY, Indirect, Unknown, Jam };

constexpr Reach ReachOf(std::uint8_t op) {
  switch (op & 0x1F) {
    case 0x01: case 0x03: case 0x11: case 0x13:
      return Reach::Unknown;  // (zp,X) and (zp),Y: through a pointer
    case 0x02:
      return op >= 0x80 ? Reach::Local : Reach::Jam;  // immediate NOP, LDX
    case 0x12:
      return Reach::Jam;
    case 0x0C:
      return op == 0x4C ? Reach::Local : op == 0x6C ? Reach::Indirect : Reach::Absolute;
    case 0x0D: case 0x0E: case 0x0F:
      return Reach::Absolute;
    case 0x19: case 0x1B:
      return op == 0x9B ? Reach::Unknown : Reach::AbsoluteY;  // TAS stores where it likes
    case 0x1C: case 0x1D:
      return op == 0x9C ? Reach::Unknown : Reach::AbsoluteX;
    case 0x1E: case 0x1F:
      if (op == 0x9E || op == 0x9F) return Reach::Unknown;
      return op == 0xBE || op == 0xBF ? Reach::AbsoluteY : Reach::AbsoluteX;
    default:
      return Reach::Local;  // implied, immediate, relative, zero page (JSR's target is fetched next)
  }
}

constexpr std::array<Reach, 256> kReach = [] {
  std::array<Reach, 256> table{};
  for (int op = 0; op < 256; ++op) table[static_cast<std::size_t>(op)] = ReachOf(static_cast<std::uint8_t>(op));
  return table;
}();

}  // namespace

// Whether the next instruction can run ahead of the PC without a look at its accesses:
// Free when it cannot reach the bus port, Blocked when it does (or jams), Unsure when only
// running it tells (an address through a pointer, code outside mapped memory).
DriveBoard::Plan DriveBoard::PlanAhead() const {
  if (cpu_.InterruptNext()) return Plan::Free;  // pushes on the stack, the vector from ROM
  const std::uint16_t pc = cpu_.pc;
  std::uint8_t op = 0, lo = 0, hi = 0;
  if (!cpu_.Peek(pc, op) || !cpu_.Peek(static_cast<std::uint16_t>(pc + 2), hi)) return Plan::Unsure;
  const Reach reach = kReach[op];
  if (reach == Reach::Local) return Plan::Free;
  if (reach == Reach::Jam) return Plan::Blocked;
  if (reach == Reach::Unknown || !cpu_.Peek(static_cast<std::uint16_t>(pc + 1), lo)) return Plan::Unsure;
  const auto base = static_cast<std::uint16_t>(lo | hi << 8);
  const auto touches = [&](std::uint16_t address) { return IsBusPort(address); };
  switch (reach) {
    case Reach::Absolute:
      return touches(base) ? Plan::Blocked : Plan::Free;
    case Reach::Indirect:  // the pointer's high byte comes from the same page
      return touches(base) || touches(static_cast<std::uint16_t>((base & 0xFF00) | ((base + 1) & 0xFF)))
                 ? Plan::Blocked
                 : Plan::Free;
    default: {
      const std::uint8_t index = reach == Reach::AbsoluteX ? cpu_.x : cpu_.y;
      const auto address = static_cast<std::uint16_t>(base + index);
      const auto early = static_cast<std::uint16_t>((base & 0xFF00) | (address & 0xFF));
      return touches(address) || touches(early) ? Plan::Blocked : Plan::Free;
    }
  }
}

// One instruction ahead of the PC; false (and the instruction not run, or undone) when it
// touches the bus port or jams: that has to happen in step.
bool DriveBoard::StepAhead() {
  const Plan plan = PlanAhead();
  if (plan == Plan::Blocked) return false;
  if (plan == Plan::Free) {
    ahead_ = true;
    cpu_.Step();
    ahead_ = false;
    assert(!blocked_ && "a planned instruction reached the bus port");
    return true;
  }
  const M6502::Snapshot before = cpu_.Save();
  ahead_ = true;
  cpu_.Step();
  ahead_ = false;
  if (!blocked_ && !cpu_.Jammed()) return true;
  blocked_ = false;
  cpu_.Restore(before);
  return false;
}

}  // namespace sim
