// Drives reached through their own DOS: a block is read by "U1" into the buffer of a "#"
// data channel and fetched over the bus, and written by "B-P", the 256 bytes and "U2".
// TCmdFloppy1541 serves the 1541, the 1570 and a 1571 outside its double-sided mode (and
// reports 1541); TCmdFloppy1571 and TCmdFloppy1581 keep the detected type. Each holds
// logical file 1 (secondary address 15) and 2 ("#" on secondary address 2) from a
// successful construction to Done. A failed construction leaves DriveType 0.
#pragma once

#include <cstdint>
#include <string>

#include "media/Floppy1541.h"

// The two channels and the block transfers every DOS-command device shares.
class DosBlockChannels {
 public:
  // Detection result already known; sends "I", opens both channels. False leaves the status.
  bool Open(std::uint8_t device);
  bool Get(std::int16_t track, std::int16_t sector, TBlockBuf& buffer);
  bool Put(std::int16_t track, std::int16_t sector, const TBlockBuf& buffer);
  // The drive's error line through the open command channel.
  bool ReadError(std::string& text);
  // Closes both channels; after block writes the drive is told to read its BAM again ("I"),
  // so that its DOS does not later write back the copy it held before them.
  void Close();

 private:
  bool open_ = false;
  bool written_ = false;
  std::uint8_t device_ = 0;
};

class TCmdFloppy1541 : public TFloppy1541 {
 public:
  TCmdFloppy1541(std::uint8_t device, std::uint16_t flags);
  ~TCmdFloppy1541() override { Done(); }
  void Done() override;
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool ReadDriveError(std::string& text) override { return dos_.ReadError(text); }

 private:
  DosBlockChannels dos_;
};

class TCmdFloppy1571 : public TFloppy1571 {
 public:
  TCmdFloppy1571(std::uint8_t device, std::uint16_t flags);
  ~TCmdFloppy1571() override { Done(); }
  void Done() override;
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool ReadDriveError(std::string& text) override { return dos_.ReadError(text); }

 private:
  DosBlockChannels dos_;
};

class TCmdFloppy1581 : public TFloppy1581 {
 public:
  TCmdFloppy1581(std::uint8_t device, std::uint16_t flags);
  ~TCmdFloppy1581() override { Done(); }
  void Done() override;
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool ReadDriveError(std::string& text) override { return dos_.ReadError(text); }

 private:
  DosBlockChannels dos_;
};

// The drive opener OpenMedium uses for units 8 to 11: detection (asked twice), then the
// class the flags' access method and the drive type choose. The uploaded-routine methods 2
// and 3 are not available yet: status 99, no device.
std::unique_ptr<TFloppy1541> OpenDrive(std::uint8_t drive, std::uint16_t flags);
