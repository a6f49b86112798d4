// The G64 file format: a disk side as raw GCR tracks. "GCR-1541", version 0, the number of
// half-track entries (at most 84), the size of every track slot; then a table of track
// offsets and a table of speed zones, four bytes (little-endian) per half-track; each track
// a two-byte length and its bytes in a slot of the stated size. Offset 0 is no track.
// Speed entries above 3 (per-byte speed maps) are taken as the track's standard zone.
//
// The parser takes the file's bytes and never trusts them: every offset and length is
// checked, and a damaged file is refused with a reason instead of being half read.
#pragma once

#include <cstddef>
#include <string>

#include "sim/disk/Surface.h"

namespace sim::disk {

// The largest track a G64 may hold (a 3 % slow drive writing zone 3).
constexpr std::size_t kG64MaxTrackBytes = 7928;

bool ParseG64(const std::string& file, Surface& side, std::string& why);
std::string WriteG64(const Surface& side);

// Where a half-track's bytes lie in a G64 file written by WriteG64 or read by ParseG64:
// the offset of its length field and the size of its slot; false when it has none.
bool G64TrackSlot(const std::string& file, int halfTrack, std::size_t& offset, std::size_t& slot);

}  // namespace sim::disk
