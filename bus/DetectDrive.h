// Identifying the drive at a unit number by reading its ROM through "M-R" on the command
// channel: a 1581 carries its number at 0xA6E7, the 1541 family at 0xE5C4. Detection never
// reports an error of its own: no answer, a bus failure or an unknown text give 0 or 1541,
// and the bus status tells the searches whether anything answered at all.
#pragma once

#include <cstdint>
#include <string>

namespace drivetype {
constexpr std::uint16_t None = 0;
constexpr std::uint16_t D1541 = 1541;
constexpr std::uint16_t D1570 = 1570;
constexpr std::uint16_t D1571 = 1571;
constexpr std::uint16_t D1581 = 1581;
}  // namespace drivetype

// 0 when nothing answers at `unit` (status left by the bus), else 1541, 1570, 1571 or 1581.
std::uint16_t DetectDrive(std::uint8_t unit);

// The decision on the two ROM texts read (the second only matters when the first is not
// "1581"): "1570" and "1571" name those drives; letters or any other number mean a 1541.
std::uint16_t DriveTypeFromRom(const std::string& at1581, const std::string& at1541);

// Whether the status a failed detection left means "no drive at this unit" (the searches go
// on with the next unit) rather than a bus failure (they give up the port). An empty bus
// gives 49; when other drives share the bus they take the command bytes under ATN, and the
// absent unit shows only as a data byte nobody accepted (0x35, or 0x36 with the delay-loop
// routines).
bool NoDriveAtUnit(std::uint8_t code);
