// Where the program's data files live: $KELPTON_HOME when set, else the folder of the
// running executable. The result always ends with '/'.
#pragma once

#include <string>

namespace platform {

std::string ProgramDirectory();

// Joins a folder (with or without a trailing '/') and a file name.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace platform
