// The pieces every kelptool command shares: the command table, how a medium argument is
// understood, and the error lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Medium.h"

using ToolArgs = std::vector<std::string>;

struct ToolCommand {
  const char* name;
  const char* help;  // usage line(s) and explanation, indented as --help prints them
  int (*run)(const ToolArgs& args);
};

// Command groups; main lists them all.
std::vector<ToolCommand> DiskCommands();
std::vector<ToolCommand> FileCommands();
std::vector<ToolCommand> TransferCommands();
std::vector<ToolCommand> BusCommands();
std::vector<ToolCommand> DriveCommands();
std::vector<ToolCommand> ViewCommands();
std::vector<ToolCommand> SurfaceCommands();
std::vector<ToolCommand> BlockCommands();
std::vector<ToolCommand> DirectoryCommands();

// "drive:8" is a drive, a name ending in '/' or an existing folder is a PC directory, a
// name ending in .t64 (any case) is a tape archive, anything else a disk image.
MediumRef ParseMedium(const std::string& arg);

// Separates options (--name VALUE, or flags listed in `flags`) from plain arguments. "--" ends
// the options; after the first plain argument (the medium) a word that is no known option is
// plain too, so a file name may start with "--".
struct ParsedArgs {
  std::vector<std::string> plain;
  std::vector<std::pair<std::string, std::string>> options;
  std::string bad;  // an option not known, when not empty
  bool Has(const std::string& option) const;
  std::string Value(const std::string& option, const std::string& fallback = "") const;
};
ParsedArgs ParseArgs(const ToolArgs& args, const std::vector<std::string>& withValue,
                     const std::vector<std::string>& flags);
// A whole number (decimal, or hexadecimal with 0x) from `low` to `high`.
bool ParseNumber(const std::string& text, long low, long high, long& value);

// Prints "kelptool: MESSAGE" and returns the exit code for a wrong command line (2).
int UsageError(const std::string& message);
// Prints the status left by a failed operation, clears it and returns exit code 1.
int StatusError();
// Prints "kelptool: MESSAGE" and returns exit code 1.
int Failure(const std::string& message);
