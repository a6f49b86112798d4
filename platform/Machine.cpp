#include "platform/Machine.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/Critical.h"
#include "platform/HostPorts.h"

namespace platform {

namespace {

class AbsentMachine : public Machine {
 public:
  std::uint8_t inb(std::uint16_t) override { return 0xFF; }
  void outb(std::uint16_t, std::uint8_t) override {}
  std::uint16_t LptBase(int) const override { return 0; }
  void EnterCritical() override {}
  void LeaveCritical() override {}
  double MachineSeconds() const override { return 0.0; }
};

std::unique_ptr<Machine> current;
MachineFactory simulationFactory = nullptr;

std::unique_ptr<Machine> FromSettings() {
  const char* kind = std::getenv("KELPTON_BUS");
  if (kind != nullptr && std::string(kind) == "host") return MakeHostPortsFromSettings();
  if (simulationFactory != nullptr) return simulationFactory();
  return MakeAbsentMachine();
}

}  // namespace

std::unique_ptr<Machine> MakeAbsentMachine() { return std::make_unique<AbsentMachine>(); }

Machine& CurrentMachine() {
  if (!current) InstallMachine(FromSettings());
  return *current;
}

Machine& InstallMachine(std::unique_ptr<Machine> machine) {
  current = machine ? std::move(machine) : MakeAbsentMachine();
  SetCriticalHooks([] { CurrentMachine().EnterCritical(); },
                   [] { CurrentMachine().LeaveCritical(); });
  return *current;
}

void SetSimulationFactory(MachineFactory factory) { simulationFactory = factory; }

}  // namespace platform
