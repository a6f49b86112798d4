// The simulation's settings, from the environment:
//   KELPTON_DRIVES="8=1541:path.d64;9=1581:other.d81" (units 8-11, models 1541, 1570, 1571,
//     1581); without it, one 1541 at unit 8 on "drive8.d64" in the program directory, made
//     as a formatted disk when it is missing;
//   KELPTON_SIM_CABLE=x1541|orvelix, the wiring of the virtual cable (default x1541);
//   KELPTON_SIM_JITTER=SEED (a number): each drive draws its bus response times from the
//     ranges of the timing table and its spindle speed within 1.5 % of 300 rpm, from the
//     seed; without it every drive is the nominal one and runs repeat exactly.
// UseSimulation makes this the machine of KELPTON_BUS=sim (the default).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/Cable.h"
#include "sim/SimMachine.h"
#include "sim/dos/Model.h"

namespace sim {

struct DriveSetting {
  std::uint8_t unit = 8;
  dos::Model model = dos::Model::D1541;
  std::string path;
};

struct SimSettings {
  Wiring wiring = Wiring::X1541;
  std::vector<DriveSetting> drives;
  std::optional<std::uint32_t> jitter;
};

// Parses a KELPTON_DRIVES value; false with a reason for text that is not such a list.
bool ParseDrives(const std::string& text, std::vector<DriveSetting>& drives, std::string& why);

// Reads the environment (and creates the default image when needed).
bool SettingsFromEnvironment(SimSettings& settings, std::string& why);

// A machine with the settings' drives; drives that cannot be attached are left out, with
// the reasons in `why`.
std::unique_ptr<SimMachine> MakeSimMachine(const SimSettings& settings, std::string& why);

// Installs the simulation as the default machine; problems found when it is made can be
// read with SimulationProblems.
void UseSimulation();
const std::string& SimulationProblems();

}  // namespace sim
