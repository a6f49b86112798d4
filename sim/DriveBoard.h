// What every drive's processor board shares: the 6502 and its clock, running in lock step
// with the virtual clock, and the way the DOS (C++, sim/dos/) starts uploaded code on it
// and gets the bus back at its RTS. The models add their chips, their disk side and their
// job controller (Board1541 for the 1541/1570/1571, Board1581).
//
// Time on a board is counted in units of half a microsecond from time 0 (unit = floor of
// t * 2 MHz), so ticks and units convert exactly and nothing drifts over a whole disk; a
// processor cycle is two units at 1 MHz and one at 2 MHz (the 1571 switches between them).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "sim/Clock.h"
#include "sim/M6502.h"
#include "sim/SerialBus.h"
#include "sim/dos/DriveMemory.h"

namespace sim {

class DriveBoard : public M6502Bus, public dos::IoSpace {
 public:
  enum class Stop { Running, Returned, Jammed };

  static constexpr std::uint64_t kUnitsPerSecond = 2000000;

  DriveBoard(dos::DriveMemory& memory, std::uint8_t unit);
  ~DriveBoard() override;
  DriveBoard(const DriveBoard&) = delete;
  DriveBoard& operator=(const DriveBoard&) = delete;

  // The ROM's reset: the chips set up as the DOS leaves them, the processor in the idle
  // loop (where the DOS takes over).
  void PowerOn(Ticks at);
  // Starts the processor at `address` as the DOS's main loop calls code: its RTS returns to
  // the DOS. `bus` are the lines now; the DOS's own pulls (CLK, DATA, ATN acknowledge) are
  // handed over to the bus port.
  void Start(std::uint16_t address, Ticks at, const Lines& bus, bool clk, bool data, bool atna);
  // Runs the processor over every instruction that starts before `at`; where it may (see
  // CanRunAhead), it runs on ahead of the PC up to its next access to the bus port (which
  // then waits until the PC's time has passed the instruction), a trap, or 1 ms. Whatever the
  // PC sees on the lines and whatever it does to them is then as in exact lock step, and
  // the PC's port accesses in between cost almost nothing.
  void RunTo(Ticks at);
  // The first tick at which RunTo has anything to do (0: at once).
  Ticks IdleUntil() const { return waiting_ && Running() ? TickOf(Units() + 1) : 0; }
  // Whether the DOS is in the drive's own faster mode (a 1571's) when it calls code.
  virtual void SetNativeMode(bool /*on*/) {}
  // Held in reset: the processor stops; what it wrote on the disk is kept.
  void Halt() { ReturnToDos(); }
  // The processor stops where it is, as after a JAM (fault injection).
  void Hang() {
    stop_ = Stop::Jammed;
    Stopped();
  }
  Stop State() const { return stop_; }
  bool Running() const { return stop_ == Stop::Running; }

  // The serial bus as the bus port sees it, from now on.
  virtual void SetBus(const Lines& lines) = 0;
  // What the board pulls: CLK and DATA from the bus port, DATA also through the ATN gate.
  virtual Lines Pulls(bool atnAsserted) const = 0;
  // Told whenever the bus port's outputs may have changed, with the tick of the change.
  void OnPullsChanged(std::function<void(Ticks)> f) { pullsChanged_ = std::move(f); }

  // For tests and the debugger.
  M6502& Cpu() { return cpu_; }
  std::uint64_t Units() const { return unitBase_ + (cpu_.Cycles() - cycleBase_) * unitsPerCycle_; }
  // Processor cycles per second now (1 or 2 MHz).
  std::uint64_t ClockRate() const { return kUnitsPerSecond / unitsPerCycle_; }

  static std::uint64_t UnitAt(Ticks t);
  static Ticks TickOf(std::uint64_t unit);  // unit u runs from TickOf(u)

  // dos::IoSpace: M-R and M-W of the chips' registers.
  std::uint8_t IoRead(std::uint16_t address) override { return Read(address); }
  void IoWrite(std::uint16_t address, std::uint8_t value) override { Write(address, value); }

 protected:
  // The chips come up to `unit` (timers, the turning disk); called at every access to them.
  virtual void CatchUp(std::uint64_t unit) = 0;
  // Something the chips scheduled is due at or before `unit` (nextEvent_).
  virtual void EventDue(std::uint64_t unit) = 0;
  // Whether the processor may run on past the PC's time (see RunTo): nothing the PC can do
  // reaches it before its next access to the bus port.
  virtual bool CanRunAhead() const { return false; }
  // Whether an access to `address` reaches the bus port's chip (or could: the default).
  virtual bool IsBusPort(std::uint16_t /*address*/) const { return true; }
  // Called by a board before it serves an access to its bus port's chip: false while the
  // processor runs ahead of the PC; the instruction is then taken back, to run in step.
  bool MayTouchBusPort() {
    if (!ahead_) return true;
    blocked_ = true;
    return false;
  }

  // The ROM's traps: the controller's tick and the job exit (the ROM's `jobs` and `jobexit`;
  // its `idle` and `return` give the bus back to the DOS).
  virtual void ControllerTick() = 0;
  virtual void JobExit() = 0;
  // The reset of the chips before the ROM's reset code runs; Started: what the DOS leaves
  // in the chips when it calls code (the head, the motor, the bus port).
  virtual void ResetChips() = 0;
  virtual void Started(Ticks at, bool clk, bool data, bool atna) = 0;
  // The processor has stopped (returned or jammed): written tracks reach the image.
  virtual void Stopped() {}

  // Our ROM answers at $8000-$FFFF, with its traps at these addresses.
  void UseRom(std::uint16_t idle, std::uint16_t back, std::uint16_t jobs, std::uint16_t jobExit);
  // Switches the processor clock, from the current unit on.
  void SetClock(bool twoMhz);
  // RDY held low for `units`.
  void Stall(std::uint64_t units);
  // Where the ROM's reset ends and code returns to the DOS.
  void ReturnToDos() { stop_ = Stop::Returned; Stopped(); }
  void PullsChanged() {
    if (pullsChanged_) pullsChanged_(TickOf(Units()));
  }
  // The cycles a chip clocked with the processor has to run from `chipUnit` to `unit`, in
  // pieces `tick` takes (chipUnit follows).
  template <typename Tick>
  void RunChip(std::uint64_t& chipUnit, std::uint64_t unit, Tick tick) {
    const std::uint64_t perCycle = unitsPerCycle_;
    while (chipUnit + perCycle <= unit) {
      const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>((unit - chipUnit) / perCycle, 1u << 30));
      tick(n);
      chipUnit += n * perCycle;
    }
  }
  std::uint64_t UnitsOf(std::uint32_t cycles) const {
    return cycles == UINT32_MAX ? ~std::uint64_t{0} : cycles * unitsPerCycle_;
  }
  // The bus port's outputs (port B bits as a 1541's VIA1 and a 1581's CIA have them: DATA
  // out on bit 1, CLK out on bit 3, the ATN acknowledge on bit 4) as pulls on the lines.
  static Lines PortPulls(std::uint8_t outputs, bool atnAsserted);

  dos::DriveMemory& memory_;
  std::uint8_t unit_;
  M6502 cpu_;
  std::uint64_t nextEvent_ = ~std::uint64_t{0};
  std::uint16_t trapFrom_ = 0xF800;
  std::uint16_t idleAt_ = 0, returnAt_ = 0, jobsAt_ = 0, jobExitAt_ = 0;
  std::uint8_t stackAtStart_ = 0x45;

 private:
  bool IsTrap(std::uint16_t pc) const {
    return pc == returnAt_ || pc == idleAt_ || pc == jobsAt_ || pc == jobExitAt_;
  }
  void HandleTrap();
  bool StepAhead();
  enum class Plan { Free, Blocked, Unsure };
  Plan PlanAhead() const;

  std::uint64_t unitBase_ = 0, cycleBase_ = 0, unitsPerCycle_ = 2;
  Stop stop_ = Stop::Returned;
  bool ahead_ = false, blocked_ = false;
  bool waiting_ = false;  // ran ahead as far as it may: nothing to do until the PC passes it
  std::function<void(Ticks)> pullsChanged_;
};

}  // namespace sim
