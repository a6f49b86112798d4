#include "bus/DetectDrive.h"

#include <cctype>
#include <string>

#include "bus/Bus.h"
#include "bus/BusStatus.h"

namespace {

constexpr std::uint8_t kDetectFile = 15;

// Closes the detection file; the searches read the status of the failure, not the close's.
void CloseKeeping() {
  const std::uint8_t kept = GetStatus();
  BusClose(kDetectFile);
  SetStatus(kept);
}

// Sends "M-R" for four bytes at `address` and reads them back as seven-bit characters;
// false on a bus status (the file is then closed).
bool ReadRom(std::uint8_t low, std::uint8_t high, std::string& text) {
  const std::string request{'M', '-', 'R', static_cast<char>(low), static_cast<char>(high), 4};
  BusWrite(kDetectFile, request);
  if (GetStatus() != 0) {
    CloseKeeping();
    return false;
  }
  BusRoutines().DelayLong(1);
  text.clear();
  for (int i = 0; i < 4; ++i) {
    text += static_cast<char>(BusReadByte(kDetectFile) & 0x7F);
    if (GetStatus() != 0) break;
  }
  // The last of the four bytes comes with end-of-data; anything else is a failure.
  if (GetStatus() != 0 && !(GetStatus() == status::EndOfData && text.size() == 4)) {
    CloseKeeping();
    return false;
  }
  SetStatus(0);
  return true;
}

bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !text.empty();
}

}  // namespace

std::uint16_t DetectDrive(std::uint8_t unit) {
  SetStatus(0);
  std::uint8_t secondary = 15;
  BusOpen(kDetectFile, unit, secondary, "");
  if (GetStatus() != 0) return drivetype::None;
  std::string text;
  if (!ReadRom(0xE7, 0xA6, text)) return drivetype::None;
  if (text == "1581") {
    BusClose(kDetectFile);
    SetStatus(0);
    return drivetype::D1581;
  }
  BusRoutines().DelayLong(1);
  std::string second;
  if (!ReadRom(0xC4, 0xE5, second)) return drivetype::None;
  BusClose(kDetectFile);
  SetStatus(0);
  return DriveTypeFromRom(text, second);
}

std::uint16_t DriveTypeFromRom(const std::string& at1581, const std::string& at1541) {
  if (at1581 == "1581") return drivetype::D1581;
  if (!AllDigits(at1541)) return drivetype::D1541;
  if (at1541 == "1570") return drivetype::D1570;
  if (at1541 == "1571") return drivetype::D1571;
  return drivetype::D1541;
}

bool NoDriveAtUnit(std::uint8_t code) {
  return code == 0 || code == busstatus::NotPresent || code == busstatus::ByteNotAccepted ||
         code == busstatus::OldNotAccepted;
}
