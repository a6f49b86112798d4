/*
 * Lays out whole disk sides as the drive's format does, and converts them to and from D64 images.
 * FormatTrack builds one track from 256-byte blocks and can damage each block to yield a given job
 * code. FormatSide calls it track by track over blocks stored one after another. ReadSide reads
 * every sector back through ReadSector, along with its code. The two D64 functions join these with
 * the image's size rules.
 */
#include "sim/disk/Surface.h"

#include <array>

#include "sim/disk/Gcr.h"

namespace sim::disk {

namespace {

constexpr std::size_t kSyncBytes = 5;
constexpr std::size_t kHeaderGap = 9;
// Tail gaps per zone (0..3) that leave a little room at the end of each turn.
constexpr std::array<std::size_t, 4> kTailGap = {9, 12, 17, 8};

// Counts the blocks on tracks 1 to `tracks`: 683 for 35 tracks, 768 for 40.
std::size_t BlocksUpTo(int tracks) {
  std::size_t n = 0;
  for (int t = 1; t <= tracks; ++t) n += static_cast<std::size_t>(SectorsOn(t));
  return n;
}

}  // namespace

std::uint8_t ZoneOf(int track) {
  if (track <= 17) return 3;
  if (track <= 24) return 2;
  if (track <= 30) return 1;
  return 0;
}

int SectorsOn(int track) {
  constexpr std::array<int, 4> kSectors = {17, 18, 19, 21};
  // Tracks outside 1..42 have no sectors; tracks 36..42 fall in zone 0 and have 17.
  return track < 1 || track > 42 ? 0 : kSectors[ZoneOf(track)];
}

std::size_t TrackBytes(std::uint8_t zone) {
  constexpr std::array<std::size_t, 4> kBytes = {6250, 6666, 7142, 7692};
  // The zone is masked to 0..3, so any value indexes the table.
  return kBytes[zone & 3];
}

Track FormatTrack(int track, int headerTrack, DiskId id, const std::uint8_t* blocks,
                  const std::uint8_t* codes) {
  const std::uint8_t zone = ZoneOf(track);
  const std::string sync(kSyncBytes, '\xFF');
  const std::string noSync(kSyncBytes, '\x55');
  std::string ring;
  for (int s = 0; s < SectorsOn(track); ++s) {
    // Without `codes` every block is written intact. A code picks the damage that makes ReadSector
    // report it: block ID 0 for 2, filler instead of syncs for 3, data block ID 0 for 4, a flipped
    // checksum for 5 and 9, and altered IDs for 11.
    const std::uint8_t code = codes ? codes[s] : job::Ok;
    HeaderFields h;
    // The header names `headerTrack`, while the physical `track` sets the zone and so the length.
    h.track = static_cast<std::uint8_t>(headerTrack);
    h.sector = static_cast<std::uint8_t>(s);
    h.id1 = id.id1;
    h.id2 = id.id2;
    if (code == job::HeaderNotFound) h.blockId = 0x00;
    if (code == job::HeaderChecksum) h.checksumXor = 0xFF;
    if (code == job::IdMismatch) {
      h.id1 = static_cast<std::uint8_t>(id.id1 ^ 0x01);
      h.id2 = static_cast<std::uint8_t>(id.id2 ^ 0x01);
    }
    const bool synced = code != job::NoSync;
    ring += synced ? sync : noSync;
    ring += EncodeHeader(h);
    ring += std::string(kHeaderGap, '\x55');
    ring += synced ? sync : noSync;
    ring += EncodeDataBlock(blocks + 256 * static_cast<std::size_t>(s),
                            code == job::NoDataBlock ? 0x00 : 0x07,
                            code == job::DataChecksum ? 0xFF : 0x00);
    ring += std::string(kTailGap[zone], '\x55');
  }
  // Each sector takes 5 + 10 + 9 + 5 + 325 bytes plus its tail gap. Zone 3 gives 21 * 362 = 7602
  // bytes, padded with 90 filler bytes to 7692.
  ring.resize(TrackBytes(zone), '\x55');
  return Track(std::move(ring), zone);
}

void FormatSide(Surface& side, int tracks, int headerTrackOffset, DiskId id,
                const std::uint8_t* blocks, const std::uint8_t* codes) {
  std::size_t block = 0;
  for (int t = 1; t <= tracks; ++t) {
    // `blocks` and `codes` run through the side in track and sector order, with one entry per
    // sector.
    side.At(t) = FormatTrack(t, t + headerTrackOffset, id, blocks + 256 * block,
                             codes ? codes + block : nullptr);
    block += static_cast<std::size_t>(SectorsOn(t));
  }
}

void ReadSide(const Surface& side, int tracks, int headerTrackOffset, DiskId id,
              std::string& blocks, std::string& codes) {
  for (int t = 1; t <= tracks; ++t) {
    for (int s = 0; s < SectorsOn(t); ++s) {
      // Zeroed for each sector, so a sector whose data block was not decoded adds 256 zero bytes.
      std::array<std::uint8_t, 256> data{};
      const Access a = ReadSector(side.At(t), t + headerTrackOffset, s, id, 0, data.data());
      blocks.append(reinterpret_cast<const char*>(data.data()), data.size());
      codes += static_cast<char>(a.code);
    }
  }
}

bool SurfaceFromD64(const std::string& image, Surface& side, std::string& why) {
  int tracks = 0;
  bool errors = false;
  for (int t : {35, 40}) {
    for (bool e : {false, true}) {
      // The accepted sizes are 256 bytes per block, or 257 with one error code per block appended:
      // for 35 tracks that is 174848 or 175531 bytes.
      if (image.size() == BlocksUpTo(t) * (e ? 257 : 256)) {
        tracks = t;
        errors = e;
      }
    }
  }
  if (tracks == 0) {
    why = "not a D64 image (size " + std::to_string(image.size()) + ")";
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
  const std::size_t bam = 256 * BlocksUpTo(17);
  // The ID comes from bytes $A2 and $A3 of the first block of track 18.
  const DiskId id{bytes[bam + 0xA2], bytes[bam + 0xA3]};
  const std::size_t blocks = BlocksUpTo(tracks);
  FormatSide(side, tracks, 0, id, bytes, errors ? bytes + 256 * blocks : nullptr);
  return true;
}

std::string D64FromSurface(const Surface& side, int tracks) {
  DiskId id;
  // When track 18 has no header with a good checksum, the ID stays 0, 0.
  HeaderIdOf(side.At(18), id);
  std::string blocks, codes;
  ReadSide(side, tracks, 0, id, blocks, codes);
  bool clean = true;
  for (char c : codes) clean = clean && c == job::Ok;
  // The codes are appended only when some block is not Ok, which gives the 257-bytes-per-block
  // size SurfaceFromD64 accepts.
  return clean ? blocks : blocks + codes;
}

}  // namespace sim::disk
