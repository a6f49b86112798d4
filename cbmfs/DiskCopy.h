// Whole disks between a drive and memory: ReadDisk reads every block (or, by the copy mode,
// only the used ones) into a disk list, WriteDisk writes a disk list to a drive. A block that
// fails to read is put to the user through ReadErrorBox (the "ask" of media/OperationUI.h):
// skip keeps the block with its error code, retry reads it again, abort gives up.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockBuf.h"

// Copy modes ("DiskMode").
namespace copymode {
constexpr int AllBlocks = 0;
constexpr int UsedBlocks = 1;
constexpr int UsedAndDirectory = 2;  // used blocks, and all of track 18
}  // namespace copymode

// ReadErrorBox's answers and the question it is asked under.
namespace readerror {
constexpr int Abort = 11;
constexpr int Retry = 12;
constexpr int Skip = 13;
constexpr int QuestionKey = 222;  // the dialog's help context names it
}  // namespace readerror

// What ReadErrorBox shows: the block, its status and the drive's error line. Travels as the
// question's detail text "TRACK,SECTOR,STATUS,MESSAGE".
struct ReadErrorDetail {
  int track = 0;
  int sector = 0;
  int status = 0;
  std::string message;
  std::string Encode() const;
  static bool Decode(const std::string& text, ReadErrorDetail& detail);
};

// Asks the user about a block that failed to read; one of readerror::Skip, Retry, Abort.
// Nobody to ask means abort.
int ReadErrorBox(int track, int sector, int status, const std::string& message);

// The block status (D64 error-byte code) for a DOS error number: 00 → 1, 20 → 2, ... 29 → 11,
// 74 → 15; 0 for numbers that name no read error.
std::uint8_t DosErrorToBlockStatus(int dosError);

class TFloppy1541;
// After a block read from a drive: reads the drive's error channel (media that have none
// answer nothing); a read error becomes the block's status. Returns the DOS error number
// when the drive refused the block outright (66 for a track the disk has not, ...), 0
// otherwise; `message` holds the drive's line.
int DriveRefusedBlock(TFloppy1541& medium, TBlockBuf& block, std::string& message);

// Reads the disk in drive `drive` (8 to 11). nullptr with the status set on failure, abort
// or Esc (106). A 1571 is read in its 1541 mode.
TBlockList ReadDisk(std::uint8_t drive, std::uint16_t flags, int copyMode);

class TrackReaderSession;
class ProgressScope;
// Reads track `track` through the running track reader into a list of its sectors in order
// (Count 256 each). With `device` (its BAM loaded; copy modes 1 and 2) the sectors its BAM
// marks free are not asked for: they stay zeros with Status 1 and show as skipped. A sector
// the drive did not find gets Status 2 (3 when the drive met a stretch without sync marks).
// The status is 108 when no sector came at all, 107 when the drive stopped early, 99 for a
// sector number beyond the track; nullptr only when the bus failed (its status set).
TBlockList ReadTrackFast(TrackReaderSession& reader, int track, ProgressScope* map,
                         const TFloppy1541* device);

// Reads the disk of a drive of the 1541 family through the track reader, track 18 first,
// then 17 down to 1 and 19 up; the copy modes as in ReadDisk, free blocks skipped in the
// drive. With 40 tracks asked for, tracks 36 to 40 are kept only when some of them answer.
// nullptr with the status set on failure or Esc (106). ReadDisk hands over to it at Speed 3.
TBlockList ReadDiskFast(std::uint8_t drive, std::uint16_t flags, int copyMode);

// Writes a disk list to the drive; in copy modes 1 and 2 only the blocks the list's own BAM
// (its block 18/0) marks as used, and all of track 18 in mode 2. False with the status set
// (107 when the list is too short to hold its BAM).
bool WriteDisk(std::uint8_t drive, std::uint16_t flags, int copyMode, const TBlockBuf* disk);
