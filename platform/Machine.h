// The machine behind the I/O ports: everything the bus driver and the port probing reach of
// the PC's hardware goes through one Machine. Ports are addressed by number as on a PC (the
// parallel ports, the interval timer at 0x40-0x43, port 0x61, the keyboard controller at
// 0x64, the serial ports' interrupt-enable registers).
//
// Two implementations exist: the simulated machine of sim/ (the default, deterministic) and
// host ports (platform/HostPorts.h, real hardware through ioperm, KELPTON_BUS=host).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Machine {
 public:
  virtual ~Machine() = default;

  virtual std::uint8_t inb(std::uint16_t port) = 0;
  virtual void outb(std::uint16_t port, std::uint8_t value) = 0;

  // The BIOS printer-port table (segment 0x40, offsets 8, 10, 12): the base address of
  // LPT1..LPT3 for index 1..3, 0 when the port is absent or the index is out of range.
  virtual std::uint16_t LptBase(int index) const = 0;

  // The transfer critical section as this machine understands it.
  virtual void EnterCritical() = 0;
  virtual void LeaveCritical() = 0;

  // Seconds of machine time since the machine was made: virtual time in the simulation,
  // the host's monotonic clock on real ports. Used for "--timing" style reports only.
  virtual double MachineSeconds() const = 0;
};

// The machine in use. On first use it is made from KELPTON_BUS: "host" gives host ports,
// anything else (the default, "sim") the simulated machine, when one has been provided with
// SetSimulationFactory; without it, a machine whose ports are all absent.
Machine& CurrentMachine();

// Replaces the machine in use (tests, the tools' options). Also routes EnterCritical and
// LeaveCritical (platform/Critical.h) to it. Returns the installed machine.
Machine& InstallMachine(std::unique_ptr<Machine> machine);

// How the default simulated machine is made; sim/ installs this at start-up.
using MachineFactory = std::unique_ptr<Machine> (*)();
void SetSimulationFactory(MachineFactory factory);

// A machine with no devices: every port reads 0xFF, writes are dropped, no printer ports.
std::unique_ptr<Machine> MakeAbsentMachine();

}  // namespace platform
