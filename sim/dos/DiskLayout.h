// The layouts of the disks a virtual drive reads: sectors per track, where the directory
// and the block availability map live, and the interleaves the DOS uses. One table per
// layout; the DOS asks it, never the image file's size.
#pragma once

#include <cstdint>

namespace sim::dos {

enum class Layout { D64, D71, D81 };

struct TrackSector {
  std::uint8_t track = 0;
  std::uint8_t sector = 0;
};

struct DiskLayout {
  Layout layout;
  int tracks;              // tracks the DOS uses on this disk
  TrackSector header;      // disk name and ID
  TrackSector firstDir;    // first directory block
  int dirTrack;
  int fileInterleave;
  int dirInterleave;
  int dirEntriesMax;
  char dosType;            // '2' of "2A", '3' of "3D"
  char dosVersion;         // 'A' or 'D'

  int Sectors(int track) const;
  bool Valid(int track, int sector) const { return sector >= 0 && sector < Sectors(track); }
  // Number of the block in track-and-sector order from 1/0.
  int BlockIndex(int track, int sector) const;
  int TotalBlocks() const { return BlockIndex(tracks + 1, 0); }
};

// The 1541's 35 tracks, a 1571's two sides (70 tracks), a 1581's 80 tracks of 40 sectors.
const DiskLayout& LayoutOf(Layout layout);

// Sectors on a track of the 5.25" zone layout (tracks 36-70 repeat 1-35; up to 40 on D64).
int ZoneSectors(int track);

}  // namespace sim::dos
