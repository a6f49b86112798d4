#include "sim/DriveBoard.h"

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

// One instruction ahead of the PC; false (and the instruction undone) when it touches the
// bus port or jams: that has to happen in step.
bool DriveBoard::StepAhead() {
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
