// The 6502 routines the fast devices and operations upload into a drive (sources in
// media/routines/, assembled at build time): the bytes, where they are loaded and started,
// and the offsets of the bytes patched before uploading.
#pragma once

#include <cstdint>
#include <span>

struct DriveRoutine {
  std::span<const std::uint8_t> bytes;
  std::uint16_t load = 0;
  std::uint16_t entry = 0;
  // 1541 routine only: offset of the send loop's first index (256 minus the bytes per block
  // the PC reads), and of the byte that is $80 for a 1571 in its double-sided mode.
  std::uint16_t sendFromOffset = 0;
  std::uint16_t mode1571Offset = 0;
  // File reader only: offset of the file's first track and sector.
  std::uint16_t firstBlockOffset = 0;
};

const DriveRoutine& Routine1541();
const DriveRoutine& Routine1581();
// The track reader (media/routines/TrackReader.asm): raw GCR sectors of a track, started
// with M-E at its entry.
const DriveRoutine& RoutineTrackReader();
// The 1541 format routine: loaded and started at $0400; its last six bytes hold the
// addresses of its patch points (see media/routines/Format1541.asm).
const DriveRoutine& RoutineFormat1541();
// The file reader of the 1541 family: started with "U4", which lands on its entry.
const DriveRoutine& RoutineFileReader();
