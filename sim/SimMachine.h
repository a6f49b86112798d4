// The simulated PC behind the ports: virtual clock, interval timer, port 0x61, the BIOS
// printer table (LPT1 = 0x378, LPT2 and LPT3 absent), the parallel port at 0x378 with the
// virtual cable and bus, and the virtual drives on it. 0x3BC and 0x278 answer like absent
// ports; the keyboard controller and the serial interrupt-enable registers are only
// recorded. Every port access costs kPortAccess ticks; the drives catch up to the current
// time before the access is served.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "sim/Cable.h"
#include "sim/Clock.h"
#include "sim/ParallelPort.h"
#include "sim/Pit.h"
#include "sim/SerialBus.h"
#include "sim/VirtualDrive.h"
#include "sim/dos/Model.h"

namespace sim {

class SimMachine : public platform::Machine {
 public:
  explicit SimMachine(Wiring wiring);
  ~SimMachine() override;

  // Attaches a drive of `model` at `unit` (8..11) with the image at `path`. False with a
  // reason when the unit is taken, the image cannot be opened or does not suit the model.
  bool AddDrive(std::uint8_t unit, dos::Model model, const std::string& path, std::string& why);

  std::uint8_t inb(std::uint16_t port) override;
  void outb(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t LptBase(int index) const override { return index == 1 ? 0x378 : 0; }
  void EnterCritical() override;
  void LeaveCritical() override;
  double MachineSeconds() const override { return Seconds(clock_.Now()); }

  Ticks Now() const { return clock_.Now(); }
  // Lets virtual time pass with the PC doing nothing (tests, waiting for a busy drive).
  void RunFor(Ticks duration);
  VirtualDrive* Drive(std::uint8_t unit);
  // Drives added from now on draw their response times and spindle speeds from `seed`
  // (each its own, from the seed and its unit).
  void SetJitter(std::optional<std::uint32_t> seed) { jitter_ = seed; }
  const SerialBus& Bus() const { return bus_; }

  // What was recorded of the parts that are not simulated.
  struct Record {
    int criticalEnters = 0, criticalLeaves = 0, criticalDepth = 0;
    std::vector<std::uint8_t> keyboardCommands;
    std::map<std::uint16_t, std::uint8_t> serialIer;
  };
  const Record& Recorded() const { return record_; }

 private:
  void CatchUp(Ticks until);
  // Every port access catches the drives up, unless nothing of theirs is due yet: no drive
  // wakes and no running board has anything to do before this tick. Only a catch-up or a
  // change of the lines (a write) can move it.
  void CatchUpIfDue(Ticks until) {
    if (until >= quietUntil_) CatchUp(until);
  }
  Ticks quietUntil_ = 0;

  VirtualClock clock_;
  Pit pit_;
  std::uint8_t port61_ = 0;
  SerialBus bus_;
  Cable cable_;
  ParallelPort lpt1_;
  std::vector<std::unique_ptr<VirtualDrive>> drives_;
  Record record_;
  std::optional<std::uint32_t> jitter_;
};

}  // namespace sim
