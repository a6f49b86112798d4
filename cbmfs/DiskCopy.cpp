#include "cbmfs/DiskCopy.h"

#include <array>
#include <cstdlib>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "cbmfs/Session.h"
#include "media/DosCommand.h"
#include "media/OpenMedium.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "platform/Critical.h"

namespace {

constexpr int kTitleDisk = 1130;
constexpr int kLineReading = 1122;
constexpr int kLineWriting = 1220;
constexpr int kTracks35 = 35;
constexpr std::size_t kBlocks35 = 683;
constexpr int kDosWriteProtect = 26;

enum MapState { kDone = 0, kSkipped = 2, kError = 3 };

// Whether the copy mode takes block (t, s) of a device whose BAM is loaded (modes 1, 2).
bool Wanted(TFloppy1541& device, int copyMode, std::int16_t t, std::int16_t s) {
  if (copyMode == copymode::AllBlocks) return true;
  if (copyMode == copymode::UsedAndDirectory && t == device.DirTrack) return true;
  // Beyond track 35 a disk without a recognised 40-track BAM is copied whole.
  if (t > kTracks35 && device.Track40Format == 0) return true;
  return !device.IsBlockFree(t, s);
}

// One open of the drive for ReadDisk; it is closed while the user is asked.
class DriveHold {
 public:
  DriveHold(std::uint8_t drive, std::uint16_t flags) : drive_(drive), flags_(flags) {}
  ~DriveHold() { Close(); }
  bool Open() {
    if (!critical_) critical_ = std::make_unique<platform::TransferCritical>();
    device_ = OpenMedium(DriveMedium(drive_, flags_), 1);
    if (!device_) SetStatusIfClear(status::CannotOpenMedium);
    return device_ != nullptr;
  }
  void Close() {
    if (device_) {
      const std::uint8_t kept = GetStatus();
      SetStatus(0);
      CloseMedium(device_);
      if (GetStatus() == 0) SetStatus(kept);
    }
    critical_.reset();
  }
  TFloppy1541* operator->() { return device_.get(); }
  TFloppy1541& operator*() { return *device_; }

 private:
  std::uint8_t drive_;
  std::uint16_t flags_;
  std::unique_ptr<platform::TransferCritical> critical_;
  std::unique_ptr<TFloppy1541> device_;
};

}  // namespace

std::string ReadErrorDetail::Encode() const {
  return std::to_string(track) + ',' + std::to_string(sector) + ',' + std::to_string(status) +
         ',' + message;
}

bool ReadErrorDetail::Decode(const std::string& text, ReadErrorDetail& detail) {
  std::array<int, 3> numbers{};
  std::size_t at = 0;
  for (int& n : numbers) {
    const std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    const std::string field = text.substr(at, comma - at);
    n = static_cast<int>(std::strtol(field.c_str(), &end, 10));
    if (field.empty() || *end != '\0') return false;
    at = comma + 1;
  }
  detail = ReadErrorDetail{numbers[0], numbers[1], numbers[2], text.substr(at)};
  return true;
}

int ReadErrorBox(int track, int sector, int status, const std::string& message) {
  const int answer = CurrentUI().Ask(readerror::QuestionKey,
                                     ReadErrorDetail{track, sector, status, message}.Encode(),
                                     readerror::Abort);
  return answer == readerror::Skip || answer == readerror::Retry ? answer : readerror::Abort;
}

std::uint8_t DosErrorToBlockStatus(int dosError) {
  struct Pair {
    int dos;
    std::uint8_t block;
  };
  static constexpr Pair kTable[] = {{0, 1},  {20, 2},  {21, 3}, {22, 4},  {23, 5},  {24, 16},
                                    {25, 7}, {26, 8},  {27, 9}, {28, 10}, {29, 11}, {74, 15}};
  for (const Pair& p : kTable) {
    if (p.dos == dosError) return p.block;
  }
  return 0;
}

int DriveRefusedBlock(TFloppy1541& medium, TBlockBuf& block, std::string& message) {
  message.clear();
  if (!medium.ReadDriveError(message)) return 0;
  const int number = DosErrorNumber(message);
  if (const std::uint8_t code = DosErrorToBlockStatus(number); code > 1) block.Status = code;
  return number >= 20 && DosErrorToBlockStatus(number) == 0 ? number : 0;
}

TBlockList ReadDisk(std::uint8_t drive, std::uint16_t flags, int copyMode) {
  // Speed 3 reads whole tracks through the track reader; a 1581 is read block by block.
  if ((flags & mflag::MethodMask) == 3 && DetectDrive(drive) != drivetype::D1581) {
    return ReadDiskFast(drive, flags, copyMode);
  }
  // A 1571 is read as a 1541.
  const auto readFlags = static_cast<std::uint16_t>(flags & ~mflag::Mode1571Mask);
  DriveHold device(drive, readFlags);
  if (!device.Open()) return nullptr;
  if (readFlags & mflag::Tracks40) device->MaxTrack = 40;
  const bool byBam = copyMode != copymode::AllBlocks;
  if (byBam && !device->ReadBAM()) return nullptr;  // closing keeps the read's status
  ProgressScope map(true, ProgressKind::TrackMap, device->MaxTrack, ProgressText{"", kTitleDisk, 0},
                    kLineReading);
  BlockListBuilder disk;
  std::int16_t t = 1, s = 0;
  int highestTrack = 0;
  do {
    TBlockBuf& node = disk.Append();
    node.Count = 256;
    node.Status = 1;
    for (;;) {
      if (!Wanted(*device, copyMode, t, s)) {
        node.Data.fill(0);
        map.Update(t, s, kSkipped);
        break;
      }
      SetStatus(0);
      device->GetBlock(t, s, node);
      if (GetStatus() == status::EndOfData) SetStatus(0);
      // A drive's DOS says on its error channel what the block read found.
      std::string message;
      if (GetStatus() == 0 && device->ReadDriveError(message)) {
        const std::uint8_t code = DosErrorToBlockStatus(DosErrorNumber(message));
        if (code != 0) node.Status = code;
      }
      if (GetStatus() == 0 && node.Status < 2) {
        highestTrack = t;
        map.Update(t, s, kDone);
        break;
      }
      map.Update(t, s, kError);
      TBlockList bam = std::move(device->BAM);
      const std::uint8_t busStatus = GetStatus();
      device.Close();
      SetStatus(busStatus != 0 ? busStatus : node.Status);
      const int answer = ReadErrorBox(t, s, GetStatus(), message);
      if (answer == readerror::Abort) return nullptr;
      SetStatus(0);
      if (!device.Open()) return nullptr;
      if (readFlags & mflag::Tracks40) device->MaxTrack = 40;
      device->BAM = std::move(bam);
      if (byBam) device->DetectTrack40();
      if (answer == readerror::Skip) {
        highestTrack = t;
        break;
      }
    }
    if (EscapePressed()) return nullptr;
  } while (device->NextBlock(t, s));
  TBlockList list = disk.Take();
  if (device->MaxTrack > kTracks35 && highestTrack <= kTracks35 && GetStatus() == 0) {
    TBlockBuf* last = list.get();
    for (std::size_t i = 1; i < kBlocks35 && last != nullptr; ++i) last = last->Next.get();
    if (last != nullptr) last->Next.reset();
  }
  device.Close();
  return list;
}

bool WriteDisk(std::uint8_t drive, std::uint16_t flags, int copyMode, const TBlockBuf* disk) {
  MediumSession session(DriveMedium(drive, flags), false, status::WriteError);
  if (!session.Ok()) return false;
  TFloppy1541& device = session.Device();
  if (copyMode != copymode::AllBlocks) {
    // The list's own BAM decides which blocks are used.
    const TBlockBuf* bam = disk;
    std::int16_t t = 1, s = 0;
    device.MaxTrack = 40;  // walk far enough to reach the directory track on any list
    while (bam != nullptr && !(t == device.DirTrack && s == 0)) {
      bam = bam->Next.get();
      device.NextBlock(t, s);
    }
    if (bam == nullptr) {
      SetStatus(status::BadBlock);
      return false;
    }
    device.BAM = std::make_unique<TBlockBuf>();
    device.BAM->Count = 256;
    device.BAM->Data = bam->Data;
    device.MaxTrack = kTracks35;
    device.DetectTrack40();
  }
  if (flags & mflag::Tracks40) device.MaxTrack = 40;
  ProgressScope map(true, ProgressKind::TrackMap, device.MaxTrack, ProgressText{"", kTitleDisk, 0},
                    kLineWriting);
  std::int16_t t = 1, s = 0;
  const TBlockBuf* node = disk;
  SetStatus(0);
  do {
    if (node == nullptr) break;
    if (Wanted(device, copyMode, t, s)) {
      TBlockBuf block;
      block.Count = 256;
      block.Data = node->Data;
      block.Status = node->Status;
      device.PutBlock(t, s, block);
      if (GetStatus() == status::EndOfData) SetStatus(0);
      // The bus does not carry a refused write (a write-protected disk, a bad block): the
      // drive's error channel does.
      std::string message;
      if (GetStatus() == 0 && device.ReadDriveError(message)) {
        const int dosError = DosErrorNumber(message);
        if (dosError >= 20) SetStatus(dosError == kDosWriteProtect ? status::WriteProtected : status::WriteError);
      }
      if (GetStatus() != 0) break;
      map.Update(t, s, kDone);
    } else {
      map.Update(t, s, kSkipped);
    }
    if (EscapePressed()) break;
    node = node->Next.get();
  } while (device.NextBlock(t, s));
  // The list's block 18/0 is the BAM on the disk; the copy in memory is not written.
  device.BAM.reset();
  session.Close();
  return GetStatus() == 0;
}
