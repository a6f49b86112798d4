// The DOS's error channel text: "NN,TEXT,TT,SS" and a carriage return, with the texts a 1541
// produces (several begin with a blank, as the ROM's token table emits them).
#pragma once

#include <cstdint>
#include <string>

namespace sim::dos {

namespace err {
constexpr int Ok = 0, FilesScratched = 1;
constexpr int ReadErrorBase = 18;  // + job code 2..11
constexpr int WriteProtectOn = 26;
constexpr int Syntax = 30, SyntaxUnknown = 31, SyntaxLong = 32, SyntaxName = 33, SyntaxNoName = 34;
constexpr int WriteFileOpen = 60, FileNotOpen = 61, FileNotFound = 62, FileExists = 63;
constexpr int FileTypeMismatch = 64, NoBlock = 65, IllegalTs = 66, NoChannel = 70;
constexpr int DirError = 71, DiskFull = 72, PowerOn = 73, NotReady = 74;
}  // namespace err

// The text of error `code`; `version` is the drive's text for 73.
std::string ErrorText(int code, const std::string& version);

// The whole line as the drive sends it.
std::string ErrorLine(int code, int track, int sector, const std::string& version);

// The DOS error number of a controller job code.
int ErrorOfJob(std::uint8_t jobCode);

}  // namespace sim::dos
