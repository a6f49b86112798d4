#include "media/CmdFloppy.h"

#include <algorithm>
#include <string>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "media/DosCommand.h"

namespace {

constexpr std::uint8_t kCommandFile = 1;
constexpr std::uint8_t kDataFile = 2;

std::string BlockCommand(const char* head, int track, int sector) {
  return std::string(head) + std::to_string(track) + ' ' + std::to_string(sector);
}

// The common constructor steps: detection, then the channels; the detected type or 0.
std::uint16_t OpenCommon(DosBlockChannels& dos, std::uint8_t device) {
  const std::uint16_t type = DetectDrive(device);
  if (type == drivetype::None) {
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return 0;
  }
  return dos.Open(device) ? type : 0;
}

}  // namespace

bool DosBlockChannels::Open(std::uint8_t device) {
  SendDosCommand(device, "I");
  if (GetStatus() != 0) return false;
  std::uint8_t secondary = 15;
  BusOpen(kCommandFile, device, secondary, "");
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) return false;
  secondary = 2;
  BusOpen(kDataFile, device, secondary, "#");
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) {
    BusClose(kCommandFile);
    return false;
  }
  open_ = true;
  written_ = false;
  device_ = device;
  return true;
}

bool DosBlockChannels::Get(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  BusWrite(kCommandFile, BlockCommand("U1 2 0 ", track, sector));
  if (GetStatus() != 0) return false;
  std::uint8_t secondary = 0, device = 0;
  BusRoutines().BusLookup(kDataFile, secondary, device);
  const TBusRoutines& r = BusRoutines();
  r.BusTalk(device);
  if (GetStatus() == 0) r.BusTalkSecond(secondary);
  for (std::size_t i = 0; i < buffer.Data.size(); ++i) {
    if (GetStatus() != 0 && GetStatus() != status::EndOfData) break;
    buffer.Data[i] = r.BusReceiveByte();
  }
  buffer.Count = 256;
  buffer.Status = 1;  // this road does not learn the drive's job code
  std::uint8_t kept = GetStatus();
  r.BusUntalk();
  if (kept == status::EndOfData) kept = 0;
  SetStatus(kept);
  return kept == 0;
}

bool DosBlockChannels::Put(std::int16_t track, std::int16_t sector, const TBlockBuf& buffer) {
  BusWrite(kCommandFile, "B-P 2 0");
  if (GetStatus() != 0) return false;
  const auto count = static_cast<std::size_t>(std::clamp<int>(buffer.Count, 0, 256));
  BusWrite(kDataFile, std::string(reinterpret_cast<const char*>(buffer.Data.data()), count));
  if (GetStatus() != 0) return false;
  BusWrite(kCommandFile, BlockCommand("U2 2 0 ", track, sector));
  if (GetStatus() == status::EndOfData) SetStatus(0);
  written_ = true;
  return GetStatus() == 0;
}

bool DosBlockChannels::ReadError(std::string& text) {
  return open_ && ReadErrorChannel(kCommandFile, text);
}

void DosBlockChannels::Close() {
  if (!open_) return;
  open_ = false;
  BusClose(kDataFile);
  BusClose(kCommandFile);
  if (written_) {
    const std::uint8_t kept = GetStatus();
    SendDosCommand(device_, "I");
    if (kept != 0) SetStatus(kept);
  }
}

TCmdFloppy1541::TCmdFloppy1541(std::uint8_t device, std::uint16_t flags) : TFloppy1541(flags) {
  Device = device;
  // Whatever member of the family answered, this class uses it as a 1541.
  DriveType = OpenCommon(dos_, device) != 0 ? 1541 : 0;
}

void TCmdFloppy1541::Done() {
  if (DriveType != 0) dos_.Close();
  TFloppy1541::Done();
}

bool TCmdFloppy1541::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  if (dos_.Get(track, sector, buffer)) return true;
  buffer.Data.fill(0);
  return false;
}

bool TCmdFloppy1541::PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Put(track, sector, buffer);
}

TCmdFloppy1571::TCmdFloppy1571(std::uint8_t device, std::uint16_t flags) : TFloppy1571(flags) {
  Device = device;
  DriveType = OpenCommon(dos_, device);
}

void TCmdFloppy1571::Done() {
  if (DriveType != 0) dos_.Close();
  TFloppy1571::Done();
}

bool TCmdFloppy1571::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Get(track, sector, buffer);
}

bool TCmdFloppy1571::PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Put(track, sector, buffer);
}

TCmdFloppy1581::TCmdFloppy1581(std::uint8_t device, std::uint16_t flags) : TFloppy1581(flags) {
  Device = device;
  DriveType = OpenCommon(dos_, device);
}

void TCmdFloppy1581::Done() {
  if (DriveType != 0) dos_.Close();
  TFloppy1581::Done();
}

bool TCmdFloppy1581::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Get(track, sector, buffer);
}

bool TCmdFloppy1581::PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Put(track, sector, buffer);
}

std::unique_ptr<TFloppy1541> OpenDrive(std::uint8_t drive, std::uint16_t flags) {
  std::uint16_t type = DetectDrive(drive);
  if (type == drivetype::None) {
    BusRoutines().DelayLong(5);
    SetStatus(0);
    type = DetectDrive(drive);
  }
  if (type == drivetype::None) {
    // A bus that simply has nobody at this unit reads as "no drive"; other bus failures stay.
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return nullptr;
  }
  const std::uint16_t method = flags & mflag::MethodMask;
  if (method == 2 || method == 3) {
    SetStatus(status::NoFastTransfer);  // the uploaded drive routines are not part of this build
    return nullptr;
  }
  if (method != 1) {
    SetStatus(status::NoDrive);  // no access method chosen: no usable device
    return nullptr;
  }
  if (type == drivetype::D1581) return std::make_unique<TCmdFloppy1581>(drive, flags);
  if (type == drivetype::D1571 && (flags & mflag::Mode1571Mask) == mflag::Native1571) {
    return std::make_unique<TCmdFloppy1571>(drive, flags);
  }
  return std::make_unique<TCmdFloppy1541>(drive, flags);
}
