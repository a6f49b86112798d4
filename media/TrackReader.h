// The PC's side of the track reader (media/routines/TrackReader.asm), for whole-disk reads
// and for the fast scratch and validation: the routine is uploaded into a drive of the
// 1541 family and started; then the PC asks for whole tracks and gets raw GCR sectors (see
// media/GcrDecode.h), or the link bytes of every sector of a track.
//
//   TrackReaderSession reader;
//   if (!reader.Open(8)) ...                      // status 97, 99 or the bus's
//   reader.RequestBlocks(18, {});                 // every sector of track 18
//   RawSector raw;
//   while (...) reader.ReceiveRecord(raw);        // one record per wanted sector
//   reader.Close();                               // the drive back to its DOS
//
// Every exchange fails only when the bus does (the drive stops answering): false, a bus
// status, and the session no longer counts as running.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "media/FastFloppy.h"
#include "media/GcrDecode.h"

class TrackReaderSession {
 public:
  TrackReaderSession() = default;
  ~TrackReaderSession() { Close(); }
  TrackReaderSession(const TrackReaderSession&) = delete;
  TrackReaderSession& operator=(const TrackReaderSession&) = delete;

  // Finds the drive (status 97 when none answers), refuses when another drive answers on 8
  // to 11 (99), sends "I", writes the routine into drive memory with "M-W", starts it with
  // "M-E" and waits for its answer on the cable. False with the status set.
  bool Open(std::uint8_t device);
  bool Running() const { return running_; }

  // Sectors on a track as the routine counts them: 21, 19, 18, 17 by zone (17 for 36 to
  // 42), 0 for other numbers.
  static int SectorsOn(int track);

  // Asks for every sector of `track` but `skipped`; the drive then sends one record per
  // wanted sector, in the order they pass the head, or stops after a record whose sector
  // number is rawsector::kNotFound or more. Nothing is sent when no sector is wanted.
  bool RequestBlocks(int track, const std::vector<std::uint8_t>& skipped);
  bool ReceiveRecord(RawSector& record);

  // The link bytes (track, sector: the first two data bytes) of every sector of `track`,
  // indexed by sector; 0xFF, 0xFF for a sector the drive could not find.
  using Link = std::array<std::uint8_t, 2>;
  bool ReadLinks(int track, std::vector<Link>& links);

  // Sends the end request and closes the command channel; the DOS reads its BAM again
  // (the routine used the memory it keeps it in). Keeps an earlier status.
  void Close();

 private:
  bool Send(std::uint8_t byte);
  bool Fail();

  FastSession fast_;
  bool running_ = false;
};
