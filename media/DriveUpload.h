// Writing bytes into a drive's memory with the DOS's "M-W" command, in pieces of 32 bytes
// (what every drive's command buffer takes), over a logical file already open on the
// drive's command channel (secondary address 15).
#pragma once

#include <cstdint>
#include <string>

// False with the bus status when a piece did not reach the drive.
bool UploadToDrive(std::uint8_t file, std::uint16_t address, const std::string& bytes);

// "M-E" with the address, as the DOS expects it (low byte first).
std::string ExecuteCommand(std::uint16_t address);
