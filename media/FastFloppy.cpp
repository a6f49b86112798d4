#include "media/FastFloppy.h"

#include <algorithm>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "media/DosCommand.h"
#include "media/DriveRoutines.h"
#include "media/DriveUpload.h"

namespace {

constexpr std::uint8_t kCommandFile = 1;
constexpr std::uint8_t kRead = 1, kWrite = 2, kLeave = 0;

std::string Bytes(const DriveRoutine& r) {
  return {reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()};
}

}  // namespace

std::uint16_t DetectDriveAlone(std::uint8_t device) {
  const std::uint16_t type = DetectDrive(device);
  if (type == drivetype::None) {
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return 0;
  }
  for (std::uint8_t other = 8; other <= 11; ++other) {
    if (other == device) continue;
    if (DetectDrive(other) != drivetype::None) {
      SetStatus(status::NoFastTransfer);
      return 0;
    }
    SetStatus(0);
  }
  return type;
}

namespace {

// The routine as the 1541 class uploads it: the send loop starting where a block of
// `length` bytes begins. A 1571 in its double-sided mode has its flag byte set.
std::string Routine1541Bytes(int length, bool native1571) {
  const DriveRoutine& r = Routine1541();
  std::string bytes = Bytes(r);
  bytes[r.sendFromOffset] = static_cast<char>((256 - length) & 0xFF);
  if (native1571) bytes[r.mode1571Offset] = static_cast<char>(0x80);
  return bytes;
}

std::string StartCommand(const DriveRoutine& r) { return ExecuteCommand(r.entry); }

}  // namespace

bool FastSession::OpenSteps(std::uint8_t device, const std::string& routine,
                           std::uint16_t load, const std::string& start) {
  device_ = device;
  start_ = start;
  SendDosCommand(device, "I");
  if (GetStatus() != 0) return false;
  std::uint8_t secondary = 15;
  BusOpen(kCommandFile, device, secondary, "");
  if (GetStatus() != 0 && GetStatus() != status::EndOfData) return false;
  SetStatus(0);
  open_ = true;
  if (!UploadToDrive(kCommandFile, load, routine)) return false;
  link_.Attach();
  return Begin();
}

bool FastSession::Open(std::uint8_t device, const std::string& routine, std::uint16_t load,
                       const std::string& start) {
  if (OpenSteps(device, routine, load, start)) return true;
  Close();
  return false;
}

bool FastSession::Begin() {
  if (running_) return true;
  if (!open_) return false;
  BusWrite(kCommandFile, start_);
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) return false;
  if (!link_.Start()) {
    Lost();
    return false;
  }
  running_ = true;
  return true;
}

void FastSession::End() {
  if (!running_) return;
  running_ = false;
  if (!link_.Send(kLeave)) {
    Lost();
    return;
  }
  if (written_) {
    // The DOS still holds the BAM it read before the blocks were written.
    written_ = false;
    SendDosCommand(device_, "I");
  }
}

void FastSession::Lost() {
  running_ = false;
  written_ = false;
}

bool FastSession::Command(std::uint8_t command, std::int16_t track, std::int16_t sector) {
  if (!running_ && !Begin()) return false;
  if (link_.Send(command) && link_.Send(static_cast<std::uint8_t>(sector)) &&
      link_.Send(static_cast<std::uint8_t>(track))) {
    return true;
  }
  Lost();
  return false;
}

bool FastSession::Read(std::int16_t track, std::int16_t sector, TBlockBuf& buffer, int length) {
  buffer.Data.fill(0);
  buffer.Count = static_cast<std::int16_t>(length);
  if (!Command(kRead, track, sector)) return false;
  for (int i = 0; i < length; ++i) {
    if (!link_.Receive(buffer.Data[static_cast<std::size_t>(i)])) {
      Lost();
      buffer.Data.fill(0);
      return false;
    }
  }
  if (!link_.Receive(buffer.Status)) {
    Lost();
    return false;
  }
  return true;
}

bool FastSession::Write(std::int16_t track, std::int16_t sector, TBlockBuf& buffer,
                        std::uint8_t good) {
  if (!Command(kWrite, track, sector)) return false;
  written_ = true;
  std::uint8_t result = 0;
  for (std::uint8_t b : buffer.Data) {
    if (!link_.Send(b)) {
      Lost();
      return false;
    }
  }
  if (!link_.Receive(result)) {
    Lost();
    return false;
  }
  if (result == good) return true;
  // The drive's job result: write protection, or a block it could not find.
  SetStatus(result == 8 ? status::WriteProtected : status::WriteError);
  return false;
}

void FastSession::Close() {
  if (!open_) return;
  const std::uint8_t kept = GetStatus();
  End();
  BusClose(kCommandFile);
  open_ = false;
  if (kept != 0) SetStatus(kept);
}

namespace {

// The 1541 family's answer: blocks whose header or sync mark could not be found carry
// nothing worth keeping.
bool ReadZeroingLost(FastSession& fast, std::int16_t track, std::int16_t sector,
                     TBlockBuf& buffer, int length) {
  if (!fast.Read(track, sector, buffer, length)) return false;
  if (buffer.Status == 2 || buffer.Status == 3) buffer.Data.fill(0);
  return true;
}

}  // namespace

TFastFloppy1541::TFastFloppy1541(std::uint8_t device, std::uint16_t flags, std::int16_t length)
    : TFastFloppy(device, flags, 1), length_(std::clamp<std::int16_t>(length, 1, 256)) {
  const DriveRoutine& r = Routine1541();
  // Whatever member of the family answered, it is used as a 1541.
  if (DetectDriveAlone(device) != 0 &&
      fast_.Open(device, Routine1541Bytes(length_, false), r.load, StartCommand(r))) {
    DriveType = 1541;
  }
}

bool TFastFloppy1541::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return ReadZeroingLost(fast_, track, sector, buffer, length_);
}

TFastFloppy1571::TFastFloppy1571(std::uint8_t device, std::uint16_t flags)
    : TFastFloppy(device, flags, 1) {
  const DriveRoutine& r = Routine1541();
  const std::uint16_t type = DetectDriveAlone(device);
  if (type != 0 && fast_.Open(device, Routine1541Bytes(256, true), r.load, StartCommand(r))) {
    DriveType = type;
  }
}

bool TFastFloppy1571::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return ReadZeroingLost(fast_, track, sector, buffer, 256);
}

TFastFloppy1581::TFastFloppy1581(std::uint8_t device, std::uint16_t flags)
    : TFastFloppy(device, flags, 0) {
  const DriveRoutine& r = Routine1581();
  const std::uint16_t type = DetectDriveAlone(device);
  if (type != 0 && fast_.Open(device, Bytes(r), r.load, "UC")) DriveType = type;
}

bool TFastFloppy1581::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  if (!fast_.Read(track, sector, buffer, 256)) return false;
  // A good block is 0 to the 1581; its data are kept whatever the result.
  if (buffer.Status == 0) buffer.Status = 1;
  return true;
}

std::unique_ptr<TFloppy1541> OpenFastDrive(std::uint8_t drive, std::uint16_t type,
                                           std::uint16_t flags) {
  if (type == drivetype::D1581) return std::make_unique<TFastFloppy1581>(drive, flags);
  if (type == drivetype::D1571 && (flags & mflag::Mode1571Mask) == mflag::Native1571) {
    return std::make_unique<TFastFloppy1571>(drive, flags);
  }
  return std::make_unique<TFastFloppy1541>(drive, flags, 256);
}
