/*
 * Presents a drive reached through a track reader as a TFloppy1541 that can only read. ReadTrack
 * decodes whole tracks into a per-track cache. Link answers from that cache, or else from a link
 * table read once per track. GetBlock serves cached tracks from memory and fetches any other block
 * by asking the reader for that one sector. PutBlock always fails, so writes must go through a
 * normal device session.
 */
#include "cbmfs/TrackReaderDisk.h"

#include <algorithm>

#include "media/GcrDecode.h"
#include "platform/Status.h"

namespace {

// Only tracks 1 to 42 index the caches; for any other track, nothing is cached.
bool OnReader(int track) { return track >= 1 && track <= 42; }

}  // namespace

TrackReaderDisk::TrackReaderDisk(TrackReaderSession& reader, std::uint16_t flags)
    : TFloppy1541(flags), reader_(reader) {
  DriveType = 1541;
}

bool TrackReaderDisk::ReadTrack(int track) {
  if (!OnReader(track)) return false;
  const int n = TrackReaderSession::SectorsOn(track);
  Track blocks(static_cast<std::size_t>(n));
  // An empty skip list asks for every sector of the track.
  if (!reader_.RequestBlocks(track, {})) return false;
  RawSector raw{};
  for (int i = 0; i < n; ++i) {
    if (!reader_.ReceiveRecord(raw)) return false;
    // A record whose sector byte is at or past kNotFound ends the read. Sectors not received keep
    // a null slot, and Cached returns null for them.
    if (raw[rawsector::kSectorAt] >= rawsector::kNotFound) break;  // the rest never came
    auto block = std::make_unique<TBlockBuf>();
    int t = 0, s = 0;
    DecodeSector(raw, *block, t, s);
    // Blocks are stored by the sector number decoded from their header, not by arrival order.
    // Headers naming another track, or a sector out of range, are dropped.
    if (t == track && s >= 0 && s < n) blocks[static_cast<std::size_t>(s)] = std::move(block);
  }
  tracks_[static_cast<std::size_t>(track)] = std::move(blocks);
  return true;
}

TBlockBuf* TrackReaderDisk::Cached(int track, int sector) {
  if (!OnReader(track)) return nullptr;
  Track& blocks = tracks_[static_cast<std::size_t>(track)];
  if (sector < 0 || static_cast<std::size_t>(sector) >= blocks.size()) return nullptr;
  return blocks[static_cast<std::size_t>(sector)].get();
}

bool TrackReaderDisk::Link(int track, int sector, int& nextTrack, int& nextSector) {
  // When the sector is unknown, the caller sees 0xFF/0xFF, which lies off the disk, so a chain
  // walk stops there.
  nextTrack = 0xFF;
  nextSector = 0xFF;
  if (!OnReader(track)) return true;
  // A track read whole answers from its decoded blocks; the link table is used only for tracks not
  // read.
  if (!tracks_[static_cast<std::size_t>(track)].empty()) {
    if (const TBlockBuf* b = Cached(track, sector)) {
      nextTrack = b->Data[0];
      nextSector = b->Data[1];
    }
    return true;
  }
  auto& links = links_[static_cast<std::size_t>(track)];
  if (links.empty() && !reader_.ReadLinks(track, links)) return false;
  if (sector >= 0 && static_cast<std::size_t>(sector) < links.size()) {
    nextTrack = links[static_cast<std::size_t>(sector)][0];
    nextSector = links[static_cast<std::size_t>(sector)][1];
  }
  return true;
}

bool TrackReaderDisk::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  // On a cached track, a missing sector is reported as BadBlock without asking the drive again.
  if (OnReader(track) && !tracks_[static_cast<std::size_t>(track)].empty()) {
    const TBlockBuf* b = Cached(track, sector);
    if (b == nullptr) {
      SetStatusIfClear(status::BadBlock);
      return false;
    }
    buffer.Data = b->Data;
    buffer.Count = b->Count;
    buffer.Status = b->Status;
    return true;
  }
  const int n = TrackReaderSession::SectorsOn(track);
  if (sector < 0 || sector >= n) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  // Every sector except the wanted one is skipped. On a track of n sectors, asking for sector 1
  // skips 0 and 2 to n−1, so a single record comes back.
  std::vector<std::uint8_t> skipped;
  for (int s = 0; s < n; ++s) {
    if (s != sector) skipped.push_back(static_cast<std::uint8_t>(s));
  }
  RawSector raw{};
  if (!reader_.RequestBlocks(track, skipped) || !reader_.ReceiveRecord(raw)) return false;
  int t = 0, s = 0;
  if (raw[rawsector::kSectorAt] >= rawsector::kNotFound) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  DecodeSector(raw, buffer, t, s);
  // The decoded header must name the requested track and sector, or the block is reported as
  // BadBlock.
  if (t != track || s != sector) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  return true;
}

// Writes are refused with WriteError.
bool TrackReaderDisk::PutBlock(std::int16_t, std::int16_t, TBlockBuf&) {
  SetStatusIfClear(status::WriteError);
  return false;
}
