// Drives reached through their own DOS: a block is read by "U1" into the buffer of a "#"
// data channel and fetched over the bus, and written by "B-P", the 256 bytes and "U2".
// The 1541 geometry serves the 1541, the 1570 and a 1571 outside its double-sided mode (and
// reports 1541); the 1571 and 1581 geometries keep the detected type. Each device holds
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

// A drive of the geometry `Geometry` (TFloppy1541, TFloppy1571 or TFloppy1581) reached
// through its DOS. `reportAs`, when not 0, is the DriveType it reports whatever member of the
// family answered (a 1541, 1570 or single-sided 1571 all work as a 1541).
template <class Geometry>
class TCmdFloppy : public Geometry {
 public:
  TCmdFloppy(std::uint8_t device, std::uint16_t flags, std::uint16_t reportAs = 0);
  ~TCmdFloppy() override { Done(); }
  void Done() override;
  // A block that could not be read comes back as zeros.
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool ReadDriveError(std::string& text) override { return dos_.ReadError(text); }

 private:
  DosBlockChannels dos_;
};

extern template class TCmdFloppy<TFloppy1541>;
extern template class TCmdFloppy<TFloppy1571>;
extern template class TCmdFloppy<TFloppy1581>;

// The drive opener OpenMedium uses for units 8 to 11: detection (asked twice), then the
// class the flags' access method and the drive type choose (methods 2 and 3: the fast
// devices of media/FastFloppy.h).
std::unique_ptr<TFloppy1541> OpenDrive(std::uint8_t drive, std::uint16_t flags);
