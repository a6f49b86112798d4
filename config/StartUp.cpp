#include "config/StartUp.h"

#include <cctype>

#include "platform/Status.h"
#include "config/CommandLine.h"
#include "config/KeyBindings.h"
#include "platform/Critical.h"
#include "platform/HostFile.h"
#include "platform/ProgramDir.h"

namespace {

constexpr std::uint16_t kFixedBase[7] = {0, 0, 0, 0, 0x3BC, 0x378, 0x278};

bool CanOpen(const std::string& path) {
  platform::HostFile f;
  return f.Open(path, platform::OpenMode::ReadOnly) == 0;
}

// Clears the flags of ports that do not answer or carry a printer, and of fixed entries that
// repeat an LPT port's address.
void ProbePorts(TConfig& config, StartUpHardware& hw) {
  for (int i = 1; i <= 6; ++i) {
    const std::uint16_t base = hw.PortBase(i);
    if (base == 0) {
      config.PortUsable[static_cast<std::size_t>(i)] = 0;
      continue;
    }
    if (!config.PortUsable[static_cast<std::size_t>(i)]) continue;
    if (!hw.PortAnswers(base)) {
      config.PortUsable[static_cast<std::size_t>(i)] = 0;
      continue;
    }
    if (i <= 3) {
      for (int fixed = 4; fixed <= 6; ++fixed) {
        if (kFixedBase[fixed] == base) config.PortUsable[static_cast<std::size_t>(fixed)] = 0;
      }
    }
    if (hw.PrinterOnPort(i)) config.PortUsable[static_cast<std::size_t>(i)] = 0;
  }
}

// Timer routines first; when they find nothing, the delay-loop routines.
void FallbackSearch(TConfig& config, StartUpHardware& hw, std::string& out) {
  hw.InstallRoutines(false, config.Delay, config.VLBDelay);
  config.DriveType = hw.SearchDrive(config, out);
  if (config.DriveType != 0) return;
  hw.InstallRoutines(true, config.Delay, config.VLBDelay);
  config.SetDelays(config.Delay, config.VLBDelay);
  config.DriveType = hw.SearchDrive(config, out);
  if (config.DriveType != 0) config.OldRoutines = 1;
}

}  // namespace

void SearchAsAtStartUp(TConfig& config, StartUpHardware& hw, std::string& out) {
  ProbePorts(config, hw);
  FallbackSearch(config, hw, out);
}

StartUpResult RunConsolePhase(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment, TConfig& config,
                              StartUpHardware& hw) {
  StartUpResult result;
  std::string& out = result.output;
  platform::EnterCritical();
  auto leave = [&](int code) {
    platform::LeaveCritical();
    result.exitCode = code;
    return result;
  };

  // Until the settings are read, 0 means "not given on the command line".
  config.Delay = 0;
  config.VLBDelay = 0;
  const CommandLineResult cl = ParseCommandLine(args, config);
  if (cl.action == CommandLineResult::Action::Usage) {
    out += UsageText();
    return leave(0);
  }
  if (cl.action == CommandLineResult::Action::Unknown) {
    out += "option " + cl.unknown + " unknown\n" + UsageText();
    return leave(2);
  }
  if (args.empty() || !cl.portNamed) ProbePorts(config, hw);

  const bool lastIsNone = !args.empty() && [&] {
    std::string a = args.back();
    if (!a.empty() && (a[0] == '-' || a[0] == '/')) a.erase(0, 1);
    for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a == "NONE";
  }();
  for (const std::string& var : environment) {
    std::string head = var.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (head == "WINDIR" && !lastIsNone) {
      config.StartFlags |= startflag::Windows;
      config.PortUsable.fill(0);
    }
  }

  out += "Type \"KELPTON ?\" for a description of the commandline parameters\n\n"
         "Please wait while checking for your configuration\n";

  if (!config.Load()) {
    if (config.Delay == 0) {
      config.OldRoutines = 0;
      config.Delay = 120;
      config.VLBDelay = 1;
    }
    if (config.VLBDelay == 0) config.VLBDelay = 1;
    config.DriveType = 0;
    if (!config.OldRoutines) {
      hw.InstallRoutines(false, config.Delay, config.VLBDelay);
      config.DriveType = hw.SearchDrive(config, out);
    }
    if (config.DriveType == 0) {
      hw.InstallRoutines(true, config.Delay, config.VLBDelay);
      config.SetDelays(config.Delay, config.VLBDelay);
      config.DriveType = hw.SearchDrive(config, out);
      if (config.DriveType != 0) config.OldRoutines = 1;
    }
  } else {
    hw.InstallRoutines(config.OldRoutines != 0, config.Delay, config.VLBDelay);
    if (config.OldRoutines) config.SetDelays(config.Delay, config.VLBDelay);
    const bool portBad = config.Port < 1 || config.Port > 6 ||
                         !config.PortUsable[config.Port] || hw.PrinterOnPort(config.Port);
    if (portBad) {
      FallbackSearch(config, hw, out);
    } else {
      config.DriveType = hw.DetectConfigured(config);
      if (config.DriveType == 0) FallbackSearch(config, hw, out);
    }
  }
  if (config.DriveType == 0) {
    config.Port = 1;
    config.Cable = 0;
    config.Device = 8;
  }
  if (config.DriveType == 1571) {
    hw.SendCommand(config.Device, config.Mode1571 == 256 ? "U0>M1" : "U0>M0");
  }
  SetStatus(status::Ok);
  platform::LeaveCritical();

  const std::string& dir = config.ProgramDir;
  if (!CanOpen(config.ResFile)) {
    const std::string english = platform::JoinPath(dir, "kelpton.res");
    const std::string german = platform::JoinPath(dir, "kelptond.res");
    if (CanOpen(english)) {
      config.SetLanguageState(CanOpen(german) ? 2 : 1);
      config.ResFile = english;
      config.HelpFile = platform::JoinPath(dir, "kelpton.hlp");
    } else if (CanOpen(german)) {
      config.SetLanguageState(1);
      config.ResFile = german;
      config.HelpFile = platform::JoinPath(dir, "kelptond.hlp");
    } else {
      out += "no resourcefile found\n";
      result.exitCode = 0;
      return result;
    }
  }
  if (!CanOpen(platform::JoinPath(dir, "charset.c64"))) {
    out += "CHARSET.C64 not found\n";
    result.exitCode = 0;
    return result;
  }
  if (!CanOpen(config.ListName)) config.ListName = platform::JoinPath(dir, "files.lst");
  if (std::string error = LoadKeyBindings(config); !error.empty()) {
    out += error + "\n";
    result.exitCode = 0;
    return result;
  }
  result.run = true;
  return result;
}
