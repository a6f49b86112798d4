// The command table ("kelpton.cmd": 18-byte records naming key codes and command numbers)
// and the user's key binding file ("kelpton.key": command, key, description per line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/Config.h"

struct CommandTable {
  std::vector<std::pair<std::string, std::uint16_t>> keys;      // key name -> key code
  std::vector<std::pair<std::string, std::uint16_t>> commands;  // command name -> number
};

// Parses the table's records; nullopt when the file is shorter than its headers announce.
std::optional<CommandTable> ParseCommandTable(const std::string& bytes);
// Builds the record file from the two lists (the build's table generator uses this).
std::string BuildCommandTable(const CommandTable& table);

// Removes blanks and BEL characters at both ends.
std::string TrimText(const std::string& text);
// The value of the first entry whose name equals the trimmed, upper-cased name; 0 for none.
std::uint16_t LookupName(const std::string& name,
                         const std::vector<std::pair<std::string, std::uint16_t>>& list);

// Reads the key binding file's text into `config` (its binding list and group keys). Returns
// the error line to print ("... in kelpton.key: line N"), or an empty string.
std::string ReadKeyBindings(const std::string& text, const CommandTable& table, TConfig& config);

// Reads both files from the program directory as start-up does. Returns the console line
// for a failure, or an empty string.
std::string LoadKeyBindings(TConfig& config);
