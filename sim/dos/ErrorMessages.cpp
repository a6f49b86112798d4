#include "sim/dos/ErrorMessages.h"

#include <cstdio>

#include "sim/dos/Directory.h"

namespace sim::dos {

std::string ErrorText(int code, const std::string& version) {
  switch (code) {
    case 0: return " OK";
    case 1: return " FILES SCRATCHED";
    case 20: case 21: case 22: case 23: case 24: case 27: return "READ ERROR";
    case 25: case 28: return " WRITE ERROR";
    case 26: return " WRITE PROTECT ON";
    case 29: return " DISK ID MISMATCH";
    case 30: case 31: case 32: case 33: case 34: return "SYNTAX ERROR";
    case 39: case 62: return " FILE NOT FOUND";
    case 50: return " RECORD NOT PRESENT";
    case 51: return "OVERFLOW IN RECORD";
    case 52: return " FILE TOO LARGE";
    case 60: return " WRITE FILE OPEN";
    case 61: return " FILE NOT OPEN";
    case 63: return " FILE EXISTS";
    case 64: return " FILE TYPE MISMATCH";
    case 65: return "NO BLOCK";
    case 66: case 67: return "ILLEGAL TRACK OR SECTOR";
    case 70: return "NO CHANNEL";
    case 71: return "DIR ERROR";
    case 72: return " DISK FULL";
    case 73: return version;
    case 74: return "DRIVE NOT READY";
    default: return "";
  }
}

std::string ErrorLine(int code, int track, int sector, const std::string& version) {
  char numbers[3][8];
  std::snprintf(numbers[0], sizeof numbers[0], "%02d", code);
  std::snprintf(numbers[1], sizeof numbers[1], "%02d", track);
  std::snprintf(numbers[2], sizeof numbers[2], "%02d", sector);
  return std::string(numbers[0]) + "," + ErrorText(code, version) + "," + numbers[1] + "," +
         numbers[2] + "\r";
}

int ErrorOfJob(std::uint8_t jobCode) {
  if (jobCode == 1 || jobCode == 0) return err::Ok;
  if (jobCode >= 2 && jobCode <= 11) return err::ReadErrorBase + jobCode;
  if (jobCode == 16) return 24;
  if (jobCode == kDirBroken) return err::DirError;
  if (jobCode == kDirFull) return err::DiskFull;
  return err::NotReady;
}

}  // namespace sim::dos
