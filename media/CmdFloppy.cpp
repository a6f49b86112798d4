/*
 * Gives block access to a drive over the serial bus through the drive's own DOS commands.
 * DosBlockChannels opens the command channel (file 1, secondary 15) and a buffer channel (file 2,
 * secondary 2, "#"). It reads a block with U1, and writes one with B-P, the data and then U2.
 * TCmdFloppy puts those channels under a 1541, 1571 or 1581 geometry, and OpenDrive chooses one,
 * or a fast method, from the flags. Each step reports through the shared status, so the channels
 * must be opened before Get or Put and closed after.
 */
#include "media/CmdFloppy.h"

#include <algorithm>
#include <string>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "media/DosCommand.h"
#include "media/FastFloppy.h"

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
  // An open that ends with EndOfData has still succeeded, so that status is cleared.
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) return false;
  // Secondary 2 is the channel that "U1 2 0" and "B-P 2 0" name; changing one means changing the
  // others.
  secondary = 2;
  BusOpen(kDataFile, device, secondary, "#");
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) {
    // If the buffer channel fails, the command channel is closed so no file stays open.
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
  // The loop stops on the first status other than Ok or EndOfData, yet Count is set to 256 in
  // every case.
  for (std::size_t i = 0; i < buffer.Data.size(); ++i) {
    if (GetStatus() != 0 && GetStatus() != status::EndOfData) break;
    buffer.Data[i] = r.BusReceiveByte();
  }
  buffer.Count = 256;
  buffer.Status = 1;  // this road does not learn the drive's job code
  // The status is saved before BusUntalk so the untalk cannot overwrite it; EndOfData then counts
  // as success.
  std::uint8_t kept = GetStatus();
  r.BusUntalk();
  if (kept == status::EndOfData) kept = 0;
  SetStatus(kept);
  return kept == 0;
}

bool DosBlockChannels::Put(std::int16_t track, std::int16_t sector, const TBlockBuf& buffer) {
  BusWrite(kCommandFile, "B-P 2 0");
  if (GetStatus() != 0) return false;
  // A count outside 0 to 256 is clamped into that range before the bytes are sent into the drive
  // buffer.
  const auto count = static_cast<std::size_t>(std::clamp<int>(buffer.Count, 0, 256));
  BusWrite(kDataFile, std::string(reinterpret_cast<const char*>(buffer.Data.data()), count));
  if (GetStatus() != 0) return false;
  BusWrite(kCommandFile, BlockCommand("U2 2 0 ", track, sector));
  if (GetStatus() == status::EndOfData) SetStatus(0);
  // Marks the disk as changed so that Close sends "I" again.
  written_ = true;
  return GetStatus() == 0;
}

bool DosBlockChannels::ReadError(std::string& text) {
  return open_ && ReadErrorChannel(kCommandFile, text);
}

void DosBlockChannels::Close() {
  // Close may be called twice; the second call does nothing. A status from before the "I" command
  // is kept over the result of the command.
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

template <class Geometry>
TCmdFloppy<Geometry>::TCmdFloppy(std::uint8_t device, std::uint16_t flags, std::uint16_t reportAs)
    : Geometry(flags) {
  this->Device = device;
  const std::uint16_t type = OpenCommon(dos_, device);
  // reportAs replaces the detected type only when detection and opening succeeded, so a failed
  // open leaves DriveType 0.
  this->DriveType = type != 0 && reportAs != 0 ? reportAs : type;
}

template <class Geometry>
void TCmdFloppy<Geometry>::Done() {
  // DriveType is nonzero only after the channels opened, so Close is skipped when they never did.
  if (this->DriveType != 0) dos_.Close();
  Geometry::Done();
}

template <class Geometry>
bool TCmdFloppy<Geometry>::GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  if (dos_.Get(track, sector, buffer)) return true;
  // A failed read leaves the buffer zeroed, not partly filled.
  buffer.Data.fill(0);
  return false;
}

template <class Geometry>
bool TCmdFloppy<Geometry>::PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) {
  return dos_.Put(track, sector, buffer);
}

// The template bodies are defined only in this file, so the three geometries are instantiated
// here.
template class TCmdFloppy<TFloppy1541>;
template class TCmdFloppy<TFloppy1571>;
template class TCmdFloppy<TFloppy1581>;

std::unique_ptr<TFloppy1541> OpenDrive(std::uint8_t drive, std::uint16_t flags) {
  std::uint16_t type = DetectDrive(drive);
  if (type == drivetype::None) {
    // One retry after a long delay, with the status cleared, is made before deciding that no drive
    // is at the unit.
    BusRoutines().DelayLong(5);
    SetStatus(0);
    type = DetectDrive(drive);
  }
  if (type == drivetype::None) {
    // A bus that simply has nobody at this unit reads as "no drive"; other bus failures stay.
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return nullptr;
  }
  // Methods 2 and 3 are the fast routes, and 1 uses DOS commands. Any other value opens nothing.
  const std::uint16_t method = flags & mflag::MethodMask;
  if (method == 2 || method == 3) return OpenFastDrive(drive, type, flags);
  if (method != 1) {
    SetStatus(status::NoDrive);  // no access method chosen: no usable device
    return nullptr;
  }
  if (type == drivetype::D1581) return std::make_unique<TCmdFloppy<TFloppy1581>>(drive, flags);
  if (type == drivetype::D1571 && (flags & mflag::Mode1571Mask) == mflag::Native1571) {
    return std::make_unique<TCmdFloppy<TFloppy1571>>(drive, flags);
  }
  // Every other type, and a 1571 not in native mode, gets the 1541 geometry and reports itself as
  // a 1541.
  return std::make_unique<TCmdFloppy<TFloppy1541>>(drive, flags, 1541);
}
