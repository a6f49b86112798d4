// Formatting the disk in a drive. The 1581 and the 1570/1571 in double-sided mode are
// formatted by their DOS ("N:"); the 1541, a 1570 with 40 tracks and a 1571 in 1541 mode
// by our format routine (media/routines/Format1541.asm), which writes and verifies every
// track, after which the drive's DOS writes the BAM and the empty directory. What the drive
// says about the work stays on its error channel.
#pragma once

#include <cstdint>
#include <string>

// `nameAndId` is "NAME,ID"; without a comma ",00" is appended. Status 97 when no drive
// answers; 114 when a track did not read back as written (or the disk did not turn).
void FormatDisk(std::uint8_t drive, std::uint16_t flags, const std::string& nameAndId);

// The image the format routine is uploaded as: the routine with its patch points set for
// `tracks` (35 or 40) and the drive (`model1570`: the head goes against its stop first),
// padded with 0xA0 to 535 bytes, `nameAndId` (padded with 0xA0 to 21 characters) at 508.
std::string FormatRoutineImage(int tracks, bool model1570, const std::string& nameAndId);

// The 1571 mode commands sent around formatting.
inline constexpr const char* kMode1571On = "U0>M1";
inline constexpr const char* kMode1571Off = "U0>M0";
