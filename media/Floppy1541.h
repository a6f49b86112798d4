// The block device family: every Commodore disk the program works on, a drive on the bus or
// an image file, reads and writes 256-byte blocks by track and sector through this interface
// and keeps its block availability map in memory while an operation runs.
//
// The geometry and BAM rules come from the model's table (media/DiskGeometry.h): TFloppy1541
// follows the 1541's, TFloppy1571 and TFloppy1581 only choose their own. Concrete classes
// supply GetBlock/PutBlock and open and close their medium. Failures return false and leave
// the reason in the status byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/DiskGeometry.h"
#include "model/BlockBuf.h"

// Bits of the flags word a device is opened with.
namespace mflag {
constexpr std::uint16_t MethodMask = 0x000F;  // 1 DOS commands, 2 and 3 drive routines
constexpr std::uint16_t SpeedDos40 = 0x0010;
constexpr std::uint16_t Dolphin40 = 0x0020;
constexpr std::uint16_t Tracks40 = 0x0040;
constexpr std::uint16_t Mode1571Mask = 0x0F00;
constexpr std::uint16_t Native1571 = 0x0100;
}  // namespace mflag

class TFloppy1541 {
 public:
  explicit TFloppy1541(std::uint16_t flags);
  virtual ~TFloppy1541();
  TFloppy1541(const TFloppy1541&) = delete;
  TFloppy1541& operator=(const TFloppy1541&) = delete;

  // Closes what the device opened (concrete classes first close their medium), sets
  // DriveType to 0 and drops a BAM that was never written back.
  virtual void Done();

  virtual bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) = 0;
  virtual bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) = 0;
  bool AllocNextFree(std::int16_t& track, std::int16_t& sector);
  // Steps to the next block in track-and-sector order; false past the last track.
  bool NextBlock(std::int16_t& track, std::int16_t& sector);
  // 0 valid, 1 bad track, 2 bad sector.
  std::int16_t CheckBlock(std::int16_t track, std::int16_t sector) const;
  bool IsBlockFree(std::int16_t track, std::int16_t sector) const;
  bool FreeBlock(std::int16_t track, std::int16_t sector);
  bool AllocBlock(std::int16_t track, std::int16_t sector);
  // Loads the model's BAM blocks (a one-sided disk in a 1571 only its first, and then
  // reports 1541), and looks for a 1541's 40-track extension.
  bool ReadBAM();
  // Writes the loaded BAM blocks back and drops them.
  bool WriteBAM();
  // Which 40-track extension the loaded BAM carries (none for models without them); a
  // device whose medium limits the tracks narrows the result.
  virtual void DetectTrack40();
  // The drive's current error-channel line, for devices that talk to a drive's DOS; false
  // (nothing read) for every other device.
  virtual bool ReadDriveError(std::string& /*text*/) { return false; }
  virtual void BeginTransfer() {}
  virtual void EndTransfer() {}
  std::int16_t SectorsPerTrack(std::int16_t track) const;
  // Free blocks the loaded BAM counts outside the directory track(s); 0 without a BAM.
  std::int32_t CountFreeBlocks() const;

  std::uint8_t Device = 0;
  std::uint16_t DriveType = 0;
  std::uint8_t MaxTrack = 35;
  std::uint16_t Track40Format = 0;
  std::uint16_t Flags = 0;
  TBlockList BAM;  // the loaded BAM blocks, chained by Next; empty while none is loaded
  std::uint8_t DirTrack = 18;

 protected:
  TFloppy1541(const DiskGeometry& geometry, std::uint16_t flags);

 private:
  const DiskGeometry& geometry_;
};

// The 1571 in its double-sided mode: 70 tracks, BAM in 18/0 and 53/0.
class TFloppy1571 : public TFloppy1541 {
 public:
  explicit TFloppy1571(std::uint16_t flags);
};

// The 1581: 80 tracks of 40 sectors, directory track 40, header 40/0 and BAM 40/1, 40/2.
class TFloppy1581 : public TFloppy1541 {
 public:
  explicit TFloppy1581(std::uint16_t flags);
};
