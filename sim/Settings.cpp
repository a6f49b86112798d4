#include "sim/Settings.h"

#include <cstdlib>

#include "platform/HostFile.h"
#include "platform/ProgramDir.h"
#include "sim/dos/Dos.h"

namespace sim {

namespace {
std::string problems;

void Note(std::string& why, const std::string& text) {
  if (!why.empty()) why += "; ";
  why += text;
}
}  // namespace

bool ParseDrives(const std::string& text, std::vector<DriveSetting>& drives, std::string& why) {
  drives.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::size_t colon = item.find(':');
    if (equals == std::string::npos || colon == std::string::npos || colon < equals ||
        colon + 1 >= item.size()) {
      why = "\"" + item + "\" is not UNIT=MODEL:IMAGE";
      return false;
    }
    DriveSetting d;
    const std::string unit = item.substr(0, equals);
    if (unit != "8" && unit != "9" && unit != "10" && unit != "11") {
      why = "unit \"" + unit + "\" is not 8 to 11";
      return false;
    }
    d.unit = static_cast<std::uint8_t>(std::stoi(unit));
    if (!dos::ParseModel(item.substr(equals + 1, colon - equals - 1), d.model)) {
      why = "model \"" + item.substr(equals + 1, colon - equals - 1) + "\" is not 1541, 1570, 1571 or 1581";
      return false;
    }
    d.path = item.substr(colon + 1);
    drives.push_back(d);
  }
  return true;
}

bool SettingsFromEnvironment(SimSettings& settings, std::string& why) {
  settings = SimSettings{};
  if (const char* cable = std::getenv("KELPTON_SIM_CABLE"); cable != nullptr && *cable != '\0') {
    if (!ParseWiring(cable, settings.wiring)) {
      why = std::string("KELPTON_SIM_CABLE: \"") + cable + "\" is not x1541 or orvelix";
      return false;
    }
  }
  if (const char* seed = std::getenv("KELPTON_SIM_JITTER"); seed != nullptr && *seed != '\0') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(seed, &end, 10);
    if (*end != '\0' || value > 0xFFFFFFFFul) {
      why = std::string("KELPTON_SIM_JITTER: \"") + seed + "\" is not a number";
      return false;
    }
    settings.jitter = static_cast<std::uint32_t>(value);
  }
  if (const char* drives = std::getenv("KELPTON_DRIVES"); drives != nullptr && *drives != '\0') {
    if (!ParseDrives(drives, settings.drives, why)) {
      why = "KELPTON_DRIVES: " + why;
      return false;
    }
    return true;
  }
  DriveSetting d;
  d.path = platform::JoinPath(platform::ProgramDirectory(), "drive8.d64");
  if (!platform::FileExists(d.path) &&
      !dos::CreateFormattedImage(d.path, dos::Layout::D64, "KELPTON", "KT")) {
    why = d.path + ": cannot create the default disk";
    return false;
  }
  settings.drives.push_back(d);
  return true;
}

std::unique_ptr<SimMachine> MakeSimMachine(const SimSettings& settings, std::string& why) {
  auto machine = std::make_unique<SimMachine>(settings.wiring);
  machine->SetJitter(settings.jitter);
  for (const DriveSetting& d : settings.drives) {
    std::string reason;
    if (!machine->AddDrive(d.unit, d.model, d.path, reason)) Note(why, reason);
  }
  return machine;
}

void UseSimulation() {
  platform::SetSimulationFactory([]() -> std::unique_ptr<platform::Machine> {
    problems.clear();
    SimSettings settings;
    if (!SettingsFromEnvironment(settings, problems)) return std::make_unique<SimMachine>(Wiring::X1541);
    return MakeSimMachine(settings, problems);
  });
}

const std::string& SimulationProblems() { return problems; }

}  // namespace sim
