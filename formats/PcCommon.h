// Small steps shared by the PC file operations.
#pragma once

#include <cstdint>
#include <string>

namespace pcfiles {

std::string WithSlash(const std::string& dir);
// Regular files only: opening a pipe or device to look for a header could wait forever.
bool IsRegularFile(const std::string& path);
// Reads up to the first `size` bytes of a regular file; false when it cannot be opened.
bool ReadStart(const std::string& path, std::size_t size, std::string& bytes);
// Status for a failed write, create or rename: 100 on a write-protected medium, else 102.
std::uint8_t WriteFailure(int dosError);
// Container file name: base + "." + letter + two digits.
std::string ContainerName(const std::string& base, char letter, int number);

}  // namespace pcfiles
