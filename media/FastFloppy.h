// Drives reached through a routine of ours uploaded into them (media/routines/): blocks
// travel over the bus with one handshake per bit instead of through the drive's DOS.
// Construction detects the drive, refuses when another drive answers on the bus (status
// 99: the protocol drives the lines without addressing anybody), sends "I", uploads the
// routine in 32-byte "M-W" pieces over logical file 1 (secondary address 15), starts it and
// runs the start handshake. From then on the drive answers only the routine's commands
// until EndTransfer or Done give it back to its DOS; BeginTransfer starts the routine again
// without a new upload. GetBlock and PutBlock fail only when the bus does (the drive stops
// answering, or cannot be started again); PutBlock also fails when the drive reports the
// block unwritten (status 100 write-protected, 102 otherwise).
#pragma once

#include <cstdint>
#include <string>

#include "media/FastLink.h"
#include "media/Floppy1541.h"

// The routine's life in one drive, shared by every fast class.
class FastSession {
 public:
  // Detection result known; the other steps of the constructor. False leaves the status and
  // closes what was opened.
  bool Open(std::uint8_t device, const std::string& routine, std::uint16_t load,
            const std::string& start);
  bool Begin();
  void End();
  // Command 1: `length` bytes into the buffer, then the job result into its Status.
  bool Read(std::int16_t track, std::int16_t sector, TBlockBuf& buffer, int length);
  // Command 2 and its job result; false (and a status) when the result is not `good`.
  bool Write(std::int16_t track, std::int16_t sector, TBlockBuf& buffer, std::uint8_t good);
  // Gives the drive back to its DOS and closes the command channel; after writes the DOS
  // reads its BAM again.
  void Close();
  // For routines with requests of their own: the link to the running routine (Begin first).
  FastLink& Link() { return link_; }
  // The routine used drive memory the DOS keeps its BAM in: the DOS reads it again at End.
  void DosMemoryUsed() { written_ = true; }
  // The routine stopped answering: it is no longer taken for running.
  void LinkLost() { Lost(); }
  // The routine returned to the DOS by itself: no leave command is due.
  void Finished() { running_ = false; }

 private:
  bool OpenSteps(std::uint8_t device, const std::string& routine, std::uint16_t load,
                 const std::string& start);
  bool Command(std::uint8_t command, std::int16_t track, std::int16_t sector);
  // The routine no longer answers: the drive is given back with a reset of its DOS state
  // when possible, and the status of the failure is kept.
  void Lost();

  FastLink link_;
  std::string start_;
  std::uint8_t device_ = 0;
  bool open_ = false, running_ = false, written_ = false;
};

// What the fast classes share, over the member of the block device family they stand for.
template <class Base>
class TFastFloppy : public Base {
 public:
  ~TFastFloppy() override { Done(); }
  void Done() override {
    if (this->DriveType != 0) fast_.Close();
    Base::Done();
  }
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override {
    return fast_.Write(track, sector, buffer, good_);
  }
  void BeginTransfer() override { fast_.Begin(); }
  void EndTransfer() override { fast_.End(); }

 protected:
  // `good` is the job result the drive's routine reports for a good block.
  TFastFloppy(std::uint8_t device, std::uint16_t flags, std::uint8_t good) : Base(flags), good_(good) {
    this->Device = device;
  }
  FastSession fast_;

 private:
  std::uint8_t good_;
};

class TFastFloppy1541 : public TFastFloppy<TFloppy1541> {
 public:
  TFastFloppy1541(std::uint8_t device, std::uint16_t flags, std::int16_t length = 256);
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;

 private:
  std::int16_t length_ = 256;
};

class TFastFloppy1571 : public TFastFloppy<TFloppy1571> {
 public:
  TFastFloppy1571(std::uint8_t device, std::uint16_t flags);
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
};

// The 1581 runs its own routine, started with "UC"; its job results are its own (0 = good),
// and a good one is stored as 1 in the buffer's Status like every other device's.
class TFastFloppy1581 : public TFastFloppy<TFloppy1581> {
 public:
  TFastFloppy1581(std::uint8_t device, std::uint16_t flags);
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
};

// The drive's type at `device` when no other drive answers on 8 to 11; 0 with status 97
// (none there) or 99 (another one answers: the fast protocols address nobody).
std::uint16_t DetectDriveAlone(std::uint8_t device);

// The fast device OpenDrive makes for the access methods 2 and 3, for a drive whose type
// detection gave; nullptr (status set) when there is none for it.
std::unique_ptr<TFloppy1541> OpenFastDrive(std::uint8_t drive, std::uint16_t type,
                                           std::uint16_t flags);
