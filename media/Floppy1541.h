// The block device family: every Commodore disk the program works on, a drive on the bus or
// an image file, reads and writes 256-byte blocks by track and sector through this interface
// and keeps its block availability map in memory while an operation runs.
//
// TFloppy1541 carries the 1541 geometry and BAM rules; TFloppy1571 and TFloppy1581 replace
// them with their own. Concrete classes supply GetBlock/PutBlock and open and close their
// medium. Failures return false and leave the reason in the status byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  virtual bool AllocNextFree(std::int16_t& track, std::int16_t& sector);
  // Steps to the next block in track-and-sector order; false past the last track.
  virtual bool NextBlock(std::int16_t& track, std::int16_t& sector);
  // 0 valid, 1 bad track, 2 bad sector.
  virtual std::int16_t CheckBlock(std::int16_t track, std::int16_t sector);
  virtual bool IsBlockFree(std::int16_t track, std::int16_t sector);
  virtual bool FreeBlock(std::int16_t track, std::int16_t sector);
  virtual bool AllocBlock(std::int16_t track, std::int16_t sector);
  virtual bool ReadBAM();
  virtual bool WriteBAM();
  virtual void DetectTrack40();
  // The drive's current error-channel line, for devices that talk to a drive's DOS; false
  // (nothing read) for every other device.
  virtual bool ReadDriveError(std::string& /*text*/) { return false; }
  virtual void BeginTransfer() {}
  virtual void EndTransfer() {}
  virtual std::int16_t SectorsPerTrack(std::int16_t track);
  // Free blocks the loaded BAM counts outside the directory track(s); 0 without a BAM.
  virtual std::int32_t CountFreeBlocks();

  std::uint8_t Device = 0;
  std::uint16_t DriveType = 0;
  std::uint8_t MaxTrack = 35;
  std::uint16_t Track40Format = 0;
  std::uint16_t Flags = 0;
  TBlockList BAM;  // the loaded BAM blocks, chained by Next; empty while none is loaded
  std::uint8_t DirTrack = 18;

 protected:
  // Reads the listed blocks into a fresh BAM chain; on failure the chain is dropped.
  bool LoadBAMBlocks(std::initializer_list<std::pair<int, int>> blocks);
  // Writes the BAM chain back to the listed blocks, stopping at the first failure, then
  // drops it.
  bool StoreBAMBlocks(std::initializer_list<std::pair<int, int>> blocks);
};

// The 1571 in its double-sided mode: 70 tracks, BAM in 18/0 and 53/0.
class TFloppy1571 : public TFloppy1541 {
 public:
  explicit TFloppy1571(std::uint16_t flags);

  bool AllocNextFree(std::int16_t& track, std::int16_t& sector) override;
  std::int16_t CheckBlock(std::int16_t track, std::int16_t sector) override;
  bool FreeBlock(std::int16_t track, std::int16_t sector) override;
  bool AllocBlock(std::int16_t track, std::int16_t sector) override;
  bool ReadBAM() override;
  bool WriteBAM() override;
  void DetectTrack40() override { Track40Format = 0; }
  std::int16_t SectorsPerTrack(std::int16_t track) override;
  std::int32_t CountFreeBlocks() override;
};

// The 1581: 80 tracks of 40 sectors, directory track 40, header 40/0 and BAM 40/1, 40/2.
class TFloppy1581 : public TFloppy1541 {
 public:
  explicit TFloppy1581(std::uint16_t flags);

  bool AllocNextFree(std::int16_t& track, std::int16_t& sector) override;
  std::int16_t CheckBlock(std::int16_t track, std::int16_t sector) override;
  bool FreeBlock(std::int16_t track, std::int16_t sector) override;
  bool AllocBlock(std::int16_t track, std::int16_t sector) override;
  bool ReadBAM() override;
  bool WriteBAM() override;
  void DetectTrack40() override { Track40Format = 0; }
  std::int16_t SectorsPerTrack(std::int16_t track) override;
  std::int32_t CountFreeBlocks() override;
};
