#include "cbmfs/FormatDisk.h"

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "media/DosCommand.h"
#include "media/DriveRoutines.h"
#include "media/DriveUpload.h"
#include "media/Floppy1541.h"
#include "media/OpenMedium.h"
#include "media/OperationUI.h"
#include "media/bam/Bam1541.h"
#include "platform/Critical.h"
#include "platform/Status.h"

namespace {

constexpr std::size_t kImageBytes = 535;
constexpr std::size_t kNameAt = 508;
constexpr std::size_t kNameBytes = 21;
constexpr std::uint8_t kFile = 15;
// Where the routine leaves its result: the job slot of its buffer, and the head's track.
constexpr std::uint16_t kResultAt = 0x0001;
constexpr std::uint8_t kJobOk = 1, kJobWriteProtect = 8;
constexpr int kFormattingTitle = 1152, kDriveText = 1146, kDiskLine = 1228;

// A format keeps the drive busy for up to a minute without a word on the bus: a notice says
// what goes on until it is over.
class FormatNotice {
 public:
  explicit FormatNotice(const std::string& name) {
    CurrentUI().NoticeOpen(kFormattingTitle, kDriveText, kDiskLine, name);
  }
  ~FormatNotice() { CurrentUI().NoticeClose(); }
  FormatNotice(const FormatNotice&) = delete;
  FormatNotice& operator=(const FormatNotice&) = delete;
};

// Reads `count` bytes of drive memory with "M-R"; false on a bus failure.
bool ReadDriveMemory(std::uint8_t drive, std::uint16_t address, std::uint8_t count,
                     std::string& bytes) {
  std::uint8_t secondary = 15;
  BusOpen(kFile, drive, secondary, "");
  if (GetStatus() == 0) {
    BusWrite(kFile, std::string{'M', '-', 'R', static_cast<char>(address & 0xFF),
                                static_cast<char>(address >> 8), static_cast<char>(count)});
  }
  bytes.clear();
  while (GetStatus() == 0 && bytes.size() < count) bytes += static_cast<char>(BusReadByte(kFile));
  const bool read = bytes.size() == count && (GetStatus() == 0 || GetStatus() == status::EndOfData);
  const std::uint8_t kept = read ? 0 : GetStatus();
  BusClose(kFile);
  SetStatus(kept);
  return read;
}

// The five entries of tracks 36 to 40 in the chosen extension table: 17 free sectors each.
void ExtendBamTo40(std::uint8_t drive, std::uint16_t flags) {
  auto device = OpenMedium(DriveMedium(drive, flags), 0);
  if (!device) return;
  if (device->ReadBAM()) {
    const int table = (flags & mflag::SpeedDos40) ? bam1541::kSpeedDosTable : bam1541::kDolphinTable;
    for (int t = 0; t < 5; ++t) {
      auto entry = device->BAM->Data.begin() + table + 4 * t;
      entry[0] = 17;
      entry[1] = 0xFF;
      entry[2] = 0xFF;
      entry[3] = 0x01;
    }
    device->WriteBAM();
  }
  const std::uint8_t kept = GetStatus();
  CloseMedium(device);
  SetStatusIfClear(kept);
}

// Formats with the routine; the DOS then writes the BAM and the directory.
void FormatWithRoutine(std::uint8_t drive, std::uint16_t flags, int tracks, bool model1570,
                       const std::string& nameAndId) {
  const DriveRoutine& routine = RoutineFormat1541();
  std::uint8_t secondary = 15;
  BusOpen(kFile, drive, secondary, "");
  if (GetStatus() != 0 && GetStatus() != status::EndOfData) return;
  SetStatus(0);
  if (!UploadToDrive(kFile, routine.load, FormatRoutineImage(tracks, model1570, nameAndId))) {
    const std::uint8_t kept = GetStatus();
    BusClose(kFile);
    SetStatus(kept);
    return;
  }
  BusWrite(kFile, ExecuteCommand(routine.entry));
  // The drive formats now and answers nobody until it is done.
  BusClose(kFile);
  SetStatus(0);
  if (!WaitForDrive(drive)) return;
  std::string result;
  if (!ReadDriveMemory(drive, kResultAt, 1, result)) return;
  const auto code = static_cast<std::uint8_t>(result[0]);
  if (code != kJobOk && code != kJobWriteProtect) {
    SetStatus(status::FormatFailed);
    return;
  }
  // A good format gets its BAM and empty directory from the DOS, which keeps the ID the
  // routine gave the headers; on a write-protected disk the DOS refuses and says so (26).
  SendDosCommand(drive, "N:" + nameAndId.substr(0, nameAndId.find(',')));
  if (code == kJobOk && GetStatus() == 0 && tracks == 40) ExtendBamTo40(drive, flags);
}

}  // namespace

std::string FormatRoutineImage(int tracks, bool model1570, const std::string& nameAndId) {
  const DriveRoutine& routine = RoutineFormat1541();
  std::string image(routine.bytes.begin(), routine.bytes.end());
  // The patch points' addresses, high byte first; each points at an instruction whose
  // operand follows it.
  const auto point = [&](std::size_t i) {
    const auto high = static_cast<std::uint8_t>(image[kNameAt + 2 * i]);
    const auto low = static_cast<std::uint8_t>(image[kNameAt + 2 * i + 1]);
    return static_cast<std::size_t>((high << 8 | low) - routine.load);
  };
  image[point(0) + 1] = static_cast<char>(tracks);
  image[point(1) + 1] = static_cast<char>((tracks - 18) * 2);
  if (model1570) image[point(2)] = image[point(2) + 1] = static_cast<char>(0xEA);
  image.resize(kImageBytes, static_cast<char>(0xA0));
  std::string text = nameAndId.substr(0, kNameBytes);
  text.resize(kNameBytes, static_cast<char>(0xA0));
  image.replace(kNameAt, kNameBytes, text);
  return image;
}

void FormatDisk(std::uint8_t drive, std::uint16_t flags, const std::string& nameAndId) {
  platform::TransferCritical critical;
  const std::string text = nameAndId.find(',') == std::string::npos ? nameAndId + ",00" : nameAndId;
  SetStatus(0);
  const std::uint16_t type = DetectDrive(drive);
  if (type == drivetype::None) {
    if (NoDriveAtUnit(GetStatus())) SetStatus(status::NoDrive);
    return;
  }
  SetStatus(0);
  FormatNotice notice(text.substr(0, text.find(',')));
  const int tracks = (flags & mflag::Tracks40) ? 40 : 35;
  if (type == drivetype::D1581) {
    SendDosCommand(drive, "N:" + text);
    return;
  }
  const bool doubleSided = (flags & mflag::Mode1571Mask) == mflag::Native1571;
  if ((type == drivetype::D1570 && tracks == 35) || (type == drivetype::D1571 && doubleSided)) {
    SendDosCommand(drive, kMode1571On);
    // The drive's DOS takes the name after a colon; without one it refuses the command.
    if (GetStatus() == 0) SendDosCommand(drive, "N:" + text);
    if (GetStatus() == 0) SendDosCommand(drive, kMode1571Off);
    return;
  }
  FormatWithRoutine(drive, flags, tracks, type == drivetype::D1570, text);
}
