// What the drive's controller does with the blocks on a track: find a block's header after
// a sync, check it, find the data block after the next sync, decode and check it; or write a
// new data block behind the header, as the DOS does it (header, nine gap bytes, sync, data).
//
// Results are the controller's job codes. A header that is not on the track gives 2, unless
// the place where it belongs (after the block of the sector before it) lies in a stretch
// without any sync longer than a twelfth of a turn: then the controller's wait for a sync
// ran out there, and the result is 3 (no sync). A real controller meets such a stretch on
// its way to any block behind it; ours reports it for the block it hides alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/disk/Track.h"

namespace sim::disk {

namespace job {
constexpr std::uint8_t Ok = 1;
constexpr std::uint8_t HeaderNotFound = 2;
constexpr std::uint8_t NoSync = 3;
constexpr std::uint8_t NoDataBlock = 4;
constexpr std::uint8_t DataChecksum = 5;
constexpr std::uint8_t HeaderChecksum = 9;
constexpr std::uint8_t IdMismatch = 11;
}  // namespace job

struct DiskId {
  std::uint8_t id1 = 0, id2 = 0;  // first and second ID character
  bool operator==(const DiskId&) const = default;
};

struct Access {
  std::uint8_t code = job::HeaderNotFound;
  bool hasData = false;     // a data block was found and decoded (whatever `code` says)
  std::size_t bitsUsed = 0; // bits that passed the head from the start to the end
};

// Reads the first block of `track`/`sector` whose header passes after bit `from`. `out`
// (256 bytes) gets the data whenever a data block follows the header, even a damaged one.
Access ReadSector(const Track& t, int track, int sector, DiskId id, std::size_t from,
                  std::uint8_t* out);
// Rewrites the data block of `track`/`sector` (found as by ReadSector) with `data`.
Access WriteSector(Track& t, int track, int sector, DiskId id, std::size_t from,
                   const std::uint8_t* data);
// The ID in the first header of the track that decodes with a good checksum.
bool HeaderIdOf(const Track& t, DiskId& id);

}  // namespace sim::disk
