// The disk in a virtual drive: an image file (D64 with 35 or 40 tracks, D71, D81, each with or
// without a byte of error information per block, or a G64 of GCR tracks).
//
// A 1541/1571 disk is its surface (sim/disk/): every block is read from and written to the
// recorded tracks, which are built from the image's blocks when first needed, each error
// byte recorded as the damage that makes the controller report it. What changes on the
// surface reaches the file at once: a D64/D71 block gets its new data, and a block that no
// longer reads cleanly gets an error byte (the file gains its error table only when it
// needs one); a G64 gets the rewritten track in its slot. A D81 is read and written as
// blocks, its error bytes reported as they are.
//
// A file without write permission is a write-protected disk. Results are the controller's
// job codes: 1 = ok, 2..11 and 15 as on a 1541 (the DOS turns them into its error numbers).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HostFile.h"
#include "sim/disk/Surface.h"
#include "sim/dos/DiskLayout.h"

namespace sim::dos {

using Block = std::array<std::uint8_t, 256>;

namespace job {
constexpr std::uint8_t Ok = 1;
constexpr std::uint8_t HeaderNotFound = 2;
constexpr std::uint8_t NoSync = 3;
constexpr std::uint8_t FormatError = 6;
constexpr std::uint8_t WriteProtect = 8;
constexpr std::uint8_t NotReady = 15;
}  // namespace job

class DiskImage {
 public:
  // Opens `path`; false when it is missing, its size is no image we know, or it is a
  // damaged G64 (`why`, when given, says what is wrong).
  bool Open(const std::string& path, std::string* why = nullptr);
  bool IsOpen() const { return file_.IsOpen(); }
  // False when the close reports that a write did not reach the disk.
  bool Close() { return file_.Close() == 0; }

  Layout ImageLayout() const { return layout_; }
  int Tracks() const { return tracks_; }  // tracks held by the file (35 or 40 for D64)
  bool WriteProtected() const { return writeProtected_; }
  bool HasErrorBytes() const { return errorBytes_; }
  bool IsG64() const { return g64_; }

  std::uint8_t Read(int track, int sector, Block& data);
  std::uint8_t Write(int track, int sector, const Block& data);
  // A full format of tracks 1..`tracks`: recorded anew, empty, with the ID `id`; every
  // block reads cleanly again. False when the file did not take it all.
  bool Format(const std::string& id, int tracks);

  // The recorded track of logical track `track` (36..70: the second side of a D71), or
  // nullptr on a D81 or past the tracks the disk has.
  disk::Track* TrackOf(int track);
  // The recorded half-track `halfTrack` (0 = track 1) of side `side` (1: the second side of
  // a D71, empty on other disks); nullptr on a D81.
  disk::Track* HalfTrackOf(int side, int halfTrack);
  // The ID the headers carry, as the DOS learns it when it initializes the disk.
  disk::DiskId Id() const { return id_; }
  // The head recorded bits on a half-track: its blocks reach the file.
  void HalfTrackWritten(int side, int halfTrack);

 private:
  bool OpenBlocks(const std::string& path, std::int64_t size);
  bool OpenG64(const std::string& path, std::string& why);
  int Index(int track, int sector) const;
  std::uint8_t ErrorByte(int index);
  // These three return false when the file did not take what they wrote.
  bool SetErrorByte(int index, std::uint8_t code);
  bool IsGcr() const { return layout_ != Layout::D81; }
  void Render(int track);
  bool Store(int track, int sector, const disk::Access& a, const Block& data);
  bool StoreG64Track(int halfTrack);
  // A format records every header of a track anew: when no block of the track carries the
  // disk's ID any more, the ID its headers carry is the disk's from now on (the file holds
  // one ID for the whole disk).
  void AdoptRecordedId(const disk::Track& t, int track, int sectors);

  platform::HostFile file_;
  Layout layout_ = Layout::D64;
  int tracks_ = 35;
  int blocks_ = 0;
  bool errorBytes_ = false;
  bool writeProtected_ = false;
  bool g64_ = false;
  std::vector<std::size_t> g64Slots_;  // offset of each half-track's record, 0 for none
  std::size_t g64SlotSize_ = 0;
  std::array<disk::Surface, 2> sides_;
  std::vector<bool> rendered_;  // per logical track, for images of blocks
  disk::DiskId id_;
};

// The size in bytes of an image file of this layout.
std::int64_t ImageSize(Layout layout, int tracks, bool errorBytes);

}  // namespace sim::dos
