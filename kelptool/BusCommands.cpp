// kelptool commands that talk to a drive on the serial bus: read its error channel, send it
// a DOS command. Every bus command takes the same options for the port, the cable and the
// routine set, and --timing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "kelptool/Tool.h"
#include "platform/Machine.h"
#include "sim/Settings.h"

namespace {

const std::vector<std::string> kBusOptions = {"--port", "--cable", "--delay", "--vlb-delay"};
const std::vector<std::string> kBusFlags = {"--old-routines", "--timing"};

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

// A session on the bus: the options applied, the driver initialised, timing kept.
class BusSession {
 public:
  int Start(const ParsedArgs& p, std::uint8_t& unit) {
    if (!p.bad.empty()) return UsageError(p.bad);
    if (p.plain.empty()) return UsageError("a unit number (8 to 11) is needed");
    long number = 0;
    if (!ParseNumber(p.plain[0], 8, 11, number)) return UsageError("unit must be 8 to 11: " + p.plain[0]);
    unit = static_cast<std::uint8_t>(number);
    // Without a configuration file: port 1 and the cable the simulation is wired with.
    long port = 1;
    if (p.Has("--port") && !ParseNumber(p.Value("--port"), 1, 0xFFFF, port)) {
      return UsageError("--port takes 1 to 4 or a port address");
    }
    std::string cableName = p.Value("--cable", "");
    if (cableName.empty()) {
      const char* sim = std::getenv("KELPTON_SIM_CABLE");
      cableName = sim != nullptr && *sim != '\0' ? sim : "x1541";
    }
    std::uint8_t cableCode;
    if (cableName == "x1541" || cableName == "X1541") cableCode = cable::X1541;
    else if (cableName == "orvelix" || cableName == "Orvelix") cableCode = cable::Orvelix;
    else return UsageError("--cable must be x1541 or orvelix");
    const bool old = p.Has("--old-routines");
    if (!old && (p.Has("--delay") || p.Has("--vlb-delay"))) {
      return UsageError("--delay and --vlb-delay go with --old-routines");
    }
    long delay = 120, vlb = 1;
    if (p.Has("--delay") && !ParseNumber(p.Value("--delay"), 0, 65535, delay)) return UsageError("bad --delay");
    if (p.Has("--vlb-delay") && !ParseNumber(p.Value("--vlb-delay"), 0, 65535, vlb)) return UsageError("bad --vlb-delay");
    timing_ = p.Has("--timing");

    sim::UseSimulation();
    platform::Machine& machine = platform::CurrentMachine();
    if (!sim::SimulationProblems().empty()) {
      std::fprintf(stderr, "kelptool: %s\n", sim::SimulationProblems().c_str());
    }
    startMachine_ = machine.MachineSeconds();
    startHost_ = std::chrono::steady_clock::now();
    if (old) {
      InstallOldRoutines();
      BusRoutines().SetDelay(static_cast<std::uint16_t>(delay == 0 ? 120 : delay));
      BusRoutines().SetVlbDelay(static_cast<std::uint16_t>(vlb == 0 ? 1 : vlb));
    } else {
      InstallTimerRoutines();
    }
    if (BusInit(static_cast<std::uint16_t>(port), cableCode) == 0) {
      return Failure("no parallel port answers at port " + p.Value("--port", "1"));
    }
    return -1;
  }

  void Finish() const {
    if (!timing_) return;
    const double host =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startHost_).count();
    std::printf("virtual %.3f s, host %.3f s\n",
                platform::CurrentMachine().MachineSeconds() - startMachine_, host);
  }

 private:
  bool timing_ = false;
  double startMachine_ = 0;
  std::chrono::steady_clock::time_point startHost_;
};

int CmdStatus(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, kBusOptions, kBusFlags);
  if (p.plain.size() > 1) return UsageError("status takes one unit");
  BusSession session;
  std::uint8_t unit = 0;
  if (int code = session.Start(p, unit); code >= 0) return code;
  std::string text;
  BusReadStatus(unit, text);
  const std::uint8_t code = GetStatus();
  int result = 0;
  if (code == 0 || code == busstatus::Eoi) {
    SetStatus(0);
    std::printf("%s\n", text.c_str());
  } else {
    result = StatusError();
  }
  session.Finish();
  return result;
}

int CmdCommand(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, kBusOptions, kBusFlags);
  if (p.plain.size() != 2) return UsageError("command takes a unit and the command text");
  BusSession session;
  std::uint8_t unit = 0;
  if (int code = session.Start(p, unit); code >= 0) return code;
  BusCommand(unit, p.plain[1]);
  const int result = GetStatus() == 0 ? 0 : StatusError();
  session.Finish();
  return result;
}

}  // namespace

std::vector<ToolCommand> BusCommands() {
  return {
      {"status", "status UNIT [BUS OPTIONS]\n"
                 "    Read the drive's error channel and print the line.", CmdStatus},
      {"command", "command UNIT \"TEXT\" [BUS OPTIONS]\n"
                  "    Send a DOS command (\"I\", \"S:NAME\", \"UI\", ...); read the answer with status.\n"
                  "    Bus options: --port N (1-4 or an address, default 1), --cable x1541|orvelix\n"
                  "    (default: the simulated cable), --old-routines [--delay D] [--vlb-delay V],\n"
                  "    --timing (print the virtual and host seconds spent).", CmdCommand},
  };
}
