// One side of a 5.25" disk as the head sees it: 84 half-track positions (tracks 1 to 42.5),
// each a ring of bits or nothing. Built from block images as the drive's format writes
// them, with the error code of a block rendered as the damage that makes a drive report it,
// and read back into blocks as the controller reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/disk/Sectors.h"
#include "sim/disk/Track.h"

namespace sim::disk {

class Surface {
 public:
  static constexpr int kHalfTracks = 84;
  Surface() : tracks_(kHalfTracks) {}

  // h = 0 is track 1, h = 1 track 1.5, ..., h = 83 track 42.5.
  Track& HalfTrack(int h) { return tracks_[static_cast<std::size_t>(h)]; }
  const Track& HalfTrack(int h) const { return tracks_[static_cast<std::size_t>(h)]; }
  Track& At(int track) { return HalfTrack(2 * (track - 1)); }
  const Track& At(int track) const { return HalfTrack(2 * (track - 1)); }

 private:
  std::vector<Track> tracks_;
};

// The speed zone of a track (1..42) and its sectors, as the 1541 formats it.
std::uint8_t ZoneOf(int track);
int SectorsOn(int track);
// Bytes that fit on one turn at 300 rpm in a zone: 6250, 6666, 7142, 7692.
std::size_t TrackBytes(std::uint8_t zone);

// A track as the format command writes it: for every sector a sync, header, gap, sync, data
// block and tail gap, then gap bytes to the end of the turn. `headerTrack` is the number in
// the headers (36..70 on the second side of a 1571 disk); `track` gives the zone and the
// sector count. `codes` (nullable) holds one job code per sector; 2 (no header), 3 (no
// sync), 4 (no data block), 5 (data checksum), 9 (header checksum) and 11 (other disk ID)
// are recorded as that damage, other codes as a good block.
Track FormatTrack(int track, int headerTrack, DiskId id, const std::uint8_t* blocks,
                  const std::uint8_t* codes);

// Tracks 1..`tracks` of one side from consecutive 256-byte blocks (and their codes).
void FormatSide(Surface& side, int tracks, int headerTrackOffset, DiskId id,
                const std::uint8_t* blocks, const std::uint8_t* codes);

// Reads every block of tracks 1..`tracks` of a side: data (zeros where none can be found)
// appended to `blocks`, the controller's result for each appended to `codes`.
void ReadSide(const Surface& side, int tracks, int headerTrackOffset, DiskId id,
              std::string& blocks, std::string& codes);

// A D64 image (35 or 40 tracks, with or without error bytes) as a disk surface; the ID is
// the one in the disk's header block 18/0.
bool SurfaceFromD64(const std::string& image, Surface& side, std::string& why);
// The surface's blocks as a D64 of `tracks` tracks; it gets an error table only when some
// block does not read cleanly. The expected ID is the one of the headers on track 18.
std::string D64FromSurface(const Surface& side, int tracks);

}  // namespace sim::disk
