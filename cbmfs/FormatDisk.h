// Formatting the disk in a drive and validating it with the drive's own "V". The 1581 and
// the 1570/1571 in double-sided mode are formatted by their DOS ("N:"); the 1541 family in
// single-sided mode needs the uploaded format routine, which this build does not carry
// (status 99). What the drive says about the work stays on its error channel.
#pragma once

#include <cstdint>
#include <string>

// `nameAndId` is "NAME,ID"; without a comma ",00" is appended. Status 97 when no drive
// answers.
void FormatDisk(std::uint8_t drive, std::uint16_t flags, const std::string& nameAndId);

// The 1571 mode commands sent around formatting.
inline constexpr const char* kMode1571On = "U0>M1";
inline constexpr const char* kMode1571Off = "U0>M0";
