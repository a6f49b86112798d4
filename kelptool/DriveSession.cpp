/*
 * Gives the drive commands one shared setup: the option lists they hand to ParseArgs, unit
 * parsing, and DriveSession, which turns the parsed options into an installed read-error answer, a
 * started simulated machine and an initialised bus. A command calls Start first and goes on only
 * when it returns -1, then WaitReady before it talks to a unit, Flags for the access method, and
 * Finish at its end for the timing line. Start installs a ToolUI in place of the current
 * OperationUI, and the destructor puts the previous one back. Without --port or --cable, Start
 * takes the port, the cable and the old-routine settings from the program's settings file, or from
 * the start-up search when there is none.
 */
#include "kelptool/DriveSession.h"

#include <cstdio>

#include "bus/Bus.h"
#include "cbmfs/DiskCopy.h"
#include "config/BusHardware.h"
#include "config/Config.h"
#include "config/StartUp.h"
#include "media/OperationUI.h"
#include "platform/Machine.h"
#include "sim/Settings.h"

namespace {

// Answers ReadErrorBox with the --on-error choice and says on standard error what it met.
class ToolUI : public OperationUI {
 public:
  // answer_ is the --on-error choice that Start made.
  explicit ToolUI(int answer) : answer_(answer) {}
  int Ask(int questionKey, const std::string& detail, int defaultAnswer) override {
    ReadErrorDetail d;
    // Any other question, or a read-error detail that cannot be decoded, gets the caller's default
    // answer.
    if (questionKey != readerror::QuestionKey || !ReadErrorDetail::Decode(detail, d)) {
      return defaultAnswer;
    }
    static const char* kNames[] = {"abort", "retry", "skip"};
    // The word printed is picked by the answer's offset from readerror::Abort within kNames.
    std::fprintf(stderr, "kelptool: read error at track %d sector %d (status %d%s%s): %s\n",
                 d.track, d.sector, d.status, d.message.empty() ? "" : ", ", d.message.c_str(),
                 kNames[answer_ - readerror::Abort]);
    // Every read error in the session gets the same answer; the user is never asked.
    return answer_;
  }

 private:
  int answer_;
};

}  // namespace

const std::vector<std::string>& DriveValueOptions() {
  // Built once on first use; a reference to the same list is returned each time.
  static const std::vector<std::string> kOptions = {"--port",  "--cable", "--delay",
                                                    "--vlb-delay", "--speed", "--on-error"};
  return kOptions;
}

const std::vector<std::string>& DriveFlagOptions() {
  static const std::vector<std::string> kFlags = {"--old-routines", "--timing"};
  return kFlags;
}

std::vector<std::string> WithDriveValues(std::vector<std::string> own) {
  // The command's own options come first and the shared ones are appended; own is taken by value
  // and returned.
  own.insert(own.end(), DriveValueOptions().begin(), DriveValueOptions().end());
  return own;
}

std::vector<std::string> WithDriveFlags(std::vector<std::string> own) {
  own.insert(own.end(), DriveFlagOptions().begin(), DriveFlagOptions().end());
  return own;
}

int ParseUnit(const std::string& text, std::uint8_t& unit) {
  // A "drive:" prefix is stripped only at the start of the text, so "drive:9" and "9" both give 9,
  // while "12" and "drive:7" are refused by the 8 to 11 range.
  const std::string digits = text.rfind("drive:", 0) == 0 ? text.substr(6) : text;
  long number = 0;
  if (!ParseNumber(digits, 8, 11, number)) return UsageError("unit must be 8 to 11: " + text);
  unit = static_cast<std::uint8_t>(number);
  // -1 means go on, because any code of 0 or more is an exit code for the caller to return.
  return -1;
}

DriveSession::DriveSession() = default;

DriveSession::~DriveSession() {
  // The previous UI is restored only when Start got as far as installing ToolUI.
  if (ui_) InstallUI(previousUi_);
}

int DriveSession::Start(const ParsedArgs& p) {
  // The bad-option check is made again here, for commands that call Start without checking it
  // themselves.
  if (!p.bad.empty()) return UsageError(p.bad);
  long port = 1;
  // The port defaults to 1, and --port accepts 1 to 0xFFFF. The help text reads small numbers as
  // port numbers and larger ones as addresses.
  if (p.Has("--port") && !ParseNumber(p.Value("--port"), 1, 0xFFFF, port)) {
    return UsageError("--port takes 1 to 4 or a port address");
  }
  std::uint8_t cableCode = cable::X1541;
  if (p.Has("--cable")) {
    const std::string cableName = p.Value("--cable", "");
    if (cableName == "x1541" || cableName == "X1541") cableCode = cable::X1541;
    else if (cableName == "orvelix" || cableName == "Orvelix") cableCode = cable::Orvelix;
    else return UsageError("--cable must be x1541 or orvelix");
  }
  bool old = p.Has("--old-routines");
  // --delay and --vlb-delay are refused without --old-routines before their values are parsed.
  if (!old && (p.Has("--delay") || p.Has("--vlb-delay"))) {
    return UsageError("--delay and --vlb-delay go with --old-routines");
  }
  long delay = 120, vlb = 1, speed = 1;
  if (p.Has("--delay") && !ParseNumber(p.Value("--delay"), 0, 65535, delay)) return UsageError("bad --delay");
  if (p.Has("--vlb-delay") && !ParseNumber(p.Value("--vlb-delay"), 0, 65535, vlb)) return UsageError("bad --vlb-delay");
  if (p.Has("--speed") && !ParseNumber(p.Value("--speed"), 1, 3, speed)) return UsageError("--speed takes 1, 2 or 3");
  // The --speed number, 1 to 3, becomes the medium flags unchanged; validate compares the method
  // bits with 1 for the drive's DOS.
  flags_ = static_cast<std::uint16_t>(speed);
  const std::string onError = p.Value("--on-error", "abort");
  int answer = readerror::Abort;
  if (onError == "skip") answer = readerror::Skip;
  else if (onError == "retry") answer = readerror::Retry;
  else if (onError != "abort") return UsageError("--on-error takes skip, retry or abort");
  // The UI is installed before the bus is set up; if Start fails later, the destructor still
  // restores the previous UI.
  ui_ = std::make_unique<ToolUI>(answer);
  previousUi_ = InstallUI(ui_.get());
  timing_ = p.Has("--timing");

  sim::UseSimulation();
  platform::Machine& machine = platform::CurrentMachine();
  // Problems with the simulation are printed, but they do not stop the command.
  if (!sim::SimulationProblems().empty()) {
    std::fprintf(stderr, "kelptool: %s\n", sim::SimulationProblems().c_str());
  }
  // Both clocks start before the settings are loaded and the bus is searched, so --timing includes
  // that set-up time.
  startMachine_ = machine.MachineSeconds();
  startHost_ = std::chrono::steady_clock::now();
  // Without a port or cable named, the program's settings say where the drive is, or without
  // a settings file the search the program makes at start-up finds it.
  if (!p.Has("--port") && !p.Has("--cable")) {
    TConfig settings;
    // When no settings file loads, the start-up search fills in the settings; when one does load,
    // its port and cable are used.
    if (!settings.Load()) {
      BusHardware hardware;
      std::string lines;
      SearchAsAtStartUp(settings, hardware, lines);
    }
    port = settings.Port;
    cableCode = settings.Cable;
    // Old routines named in the settings file are used only when --old-routines was not given, and
    // then the settings file's delays are used too.
    if (!old && settings.OldRoutines != 0) {
      old = true;
      delay = settings.Delay;
      vlb = settings.VLBDelay;
    }
  }
  if (old) {
    InstallOldRoutines();
    // A delay of 0, as a settings file may hold, falls back to 120, and a VLB delay of 0 falls
    // back to 1.
    BusRoutines().SetDelay(static_cast<std::uint16_t>(delay == 0 ? 120 : delay));
    BusRoutines().SetVlbDelay(static_cast<std::uint16_t>(vlb == 0 ? 1 : vlb));
  } else {
    InstallTimerRoutines();
  }
  // BusInit returns 0 when no port answers at the given port or address.
  if (BusInit(static_cast<std::uint16_t>(port), cableCode) == 0) {
    return Failure("no parallel port answers at port " + std::to_string(port));
  }
  return -1;
}

void DriveSession::Finish(std::FILE* out) const {
  if (!timing_) return;
  const double host =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startHost_).count();
  std::fprintf(out, "virtual %.3f s, host %.3f s\n",
              platform::CurrentMachine().MachineSeconds() - startMachine_, host);
}

// A drive busy with its power-on test takes ATN but does not talk yet: poll its error channel
// for a few seconds (the test takes about one).
bool DriveSession::WaitReady(std::uint8_t unit) {
  // The error channel is polled up to 60 times with DelayLong(255) after each failed read. Status
  // 0 or EndOfData counts as ready and is cleared; when every poll fails, the last poll's status
  // is left set.
  for (int poll = 0; poll < 60; ++poll) {
    std::string line;
    BusReadStatus(unit, line);
    if (GetStatus() == 0 || GetStatus() == status::EndOfData) {
      SetStatus(0);
      return true;
    }
    BusRoutines().DelayLong(255);
  }
  return false;
}
