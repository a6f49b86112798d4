#include "config/CommandLine.h"

#include <cstdlib>

#include "model/Names.h"

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, TConfig& config) {
  static const char* const kPorts[] = {"LPT1", "LPT2", "LPT3", "3BC", "378", "278"};
  CommandLineResult result;
  for (const std::string& typed : args) {
    std::string arg = UpperPcName(typed);
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) arg.erase(0, 1);
    bool isPort = false;
    for (std::size_t i = 0; i < 6; ++i) {
      if (arg == kPorts[i]) {
        config.PortUsable.fill(0);
        config.PortUsable[i + 1] = 1;
        isPort = true;
      }
    }
    if (arg == "NONE") {
      config.PortUsable.fill(0);
      isPort = true;
    }
    if (isPort) {
      result.portNamed = true;
      continue;
    }
    const char first = arg.empty() ? '\0' : arg[0];
    if (first == '?' || first == 'H') {
      result.action = CommandLineResult::Action::Usage;
      return result;
    }
    if (first == 'D' || first == 'V') {
      const auto value = static_cast<std::uint16_t>(std::atoi(arg.c_str() + 1) & 0xFFFF);
      if (first == 'D') config.Delay = value;
      else config.VLBDelay = value;
      config.OldRoutines = 1;
      config.DelaysFromCommandLine = true;
      continue;
    }
    result.action = CommandLineResult::Action::Unknown;
    result.unknown = typed;
    return result;
  }
  return result;
}

std::string UsageText() {
  return "Kelpton  V 1.25\n"
         "A file manager for Commodore drives, disk images and tape archives\n"
         "\n"
         "kelpton [option]\n"
         "         option = lpt1   use LPT1 for connection\n"
         "                  lpt2   use LPT2 for connection\n"
         "                  lpt3   use LPT3 for connection\n"
         "                  3bc    use LPT at address $3bc for connection\n"
         "                  378    use LPT at address $378 for connection\n"
         "                  278    use LPT at address $278 for connection\n"
         "                  dXXX   use old routines with delay XXX\n"
         "                  vXXX   use old routines with VLBdelay XXX\n"
         "                  none   use no port\n";
}
