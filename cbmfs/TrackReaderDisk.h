// A disk in a drive of the 1541 family seen through the track reader routine, for the fast
// scratch and validation: whole tracks read into memory (the directory track), single
// blocks read on request, and the link bytes of a track fetched once and kept. It is a block
// device for reading only, so the BAM functions work on the copy it loads; writing is left
// to the drive's normal device afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/Floppy1541.h"
#include "media/TrackReader.h"

class TrackReaderDisk : public TFloppy1541 {
 public:
  TrackReaderDisk(TrackReaderSession& reader, std::uint16_t flags);

  // Reads every sector of `track` into memory; false when the bus failed (status set).
  // Sectors the drive could not find stay missing and read as failures (107).
  bool ReadTrack(int track);
  // A block of a track read into memory, to change in place; nullptr when it is missing.
  TBlockBuf* Cached(int track, int sector);

  // The link bytes of (track, sector); false when the bus failed (status set). A sector the
  // drive could not find links to track 0xFF, which lies off every disk.
  bool Link(int track, int sector, int& nextTrack, int& nextSector);

  // From memory when the track was read, else one block request to the drive.
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  // Nothing is written through the routine.
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;

 private:
  using Track = std::vector<std::unique_ptr<TBlockBuf>>;
  TrackReaderSession& reader_;
  std::array<Track, 43> tracks_;  // read tracks, by sector
  std::array<std::vector<TrackReaderSession::Link>, 43> links_;
};
