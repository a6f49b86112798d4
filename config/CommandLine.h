// The start-up command line: port choice, the delay-loop options and the usage text.
#pragma once

#include <string>
#include <vector>

#include "config/Config.h"

struct CommandLineResult {
  enum class Action { Run, Usage, Unknown };
  Action action = Action::Run;
  std::string unknown;     // the argument as typed, for Action::Unknown
  bool portNamed = false;  // a port option (or NONE) was given
};

// Applies the arguments to `config` (port flags, Delay, VLBDelay, OldRoutines).
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, TConfig& config);

// The usage text, line by line.
std::string UsageText();
