// Files through the drive's own DOS (access method 1): a file is opened by name on a data
// channel and its bytes travel as they would to a Commodore 64; the drive keeps its own
// directory and BAM. The drive's verdict is read from its error channel after each file,
// since the bus alone does not tell a missing file or a full disk from success.
#include <string>

#include "bus/Bus.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Session.h"
#include "media/DosCommand.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/Critical.h"

namespace {

constexpr std::uint8_t kReadFile = 8;
constexpr std::uint8_t kWriteFile = 15;
constexpr std::uint8_t kCommandFile = 14;
constexpr int kTitleBlocks = 1129;
constexpr int kDeleteQuestion = 1114;  // "Delete %s?", here with the word for a file
constexpr int kFileWord = 1117;
constexpr int kDeleting = 1116;
constexpr int kLineReading = 1122;
constexpr int kLineWriting = 1220;
constexpr int kReadTracks = 40;
constexpr int kWriteTracks = 35;

// DOS error numbers the file operations tell apart.
constexpr int kDosFileNotOpen = 61;
constexpr int kDosFileNotFound = 62;
constexpr int kDosFileExists = 63;

// The drive's command channel, held open around a file so that its error line can be read
// right after the open and again at the end: closing secondary address 15 would close the
// file too.
class ErrorChannel {
 public:
  explicit ErrorChannel(std::uint8_t drive) {
    std::uint8_t secondary = 15;
    BusOpen(kCommandFile, drive, secondary, "");  // no bus traffic: a table entry only
    open_ = GetStatus() == 0;
    SetStatus(0);
  }
  ~ErrorChannel() {
    if (!open_) return;
    const std::uint8_t kept = GetStatus();
    BusClose(kCommandFile);
    SetStatus(kept);
  }
  ErrorChannel(const ErrorChannel&) = delete;
  ErrorChannel& operator=(const ErrorChannel&) = delete;
  // The drive's error number now; -1 when it cannot be read. The status stays as it was.
  int Number() {
    const std::uint8_t kept = GetStatus();
    std::string line;
    const int number = open_ && ReadErrorChannel(kCommandFile, line) ? DosErrorNumber(line) : -1;
    SetStatus(kept);
    return number;
  }

 private:
  bool open_ = false;
};

// A DOS error of a file that could not be opened or read.
std::uint8_t ReadFailure(int dosError) {
  return dosError == kDosFileNotOpen || dosError == kDosFileNotFound ? status::CannotOpen
                                                                      : status::BadBlock;
}

char WriteTypeLetter(std::uint16_t fileType) {
  switch (fileType) {
    case ftype::Seq: return 'S';
    case ftype::Usr: return 'U';
    default: return 'P';  // PRG, PC files and everything else
  }
}

}  // namespace

TBlockList ReadFileDOS(const TDirEntry& entry, std::uint8_t drive) {
  if (entry.FileType == ftype::Del) return nullptr;
  platform::TransferCritical critical;
  SetStatus(0);
  ErrorChannel errors(drive);
  std::uint8_t secondary = 2;
  BusOpen(kReadFile, drive, secondary, "0:" + entry.Name + '\0');
  if (GetStatus() != 0) {
    if (GetStatus() == status::EndOfData) SetStatus(0);
    return nullptr;
  }
  if (const int opened = errors.Number(); opened >= 20) {
    BusClose(kReadFile);
    SetStatus(ReadFailure(opened));
    return nullptr;
  }
  ProgressScope progress(true, ProgressKind::FileBlocks, kReadTracks,
                         ProgressText{entry.Name, kTitleBlocks, entry.Blocks}, kLineReading);
  const TBusRoutines& r = BusRoutines();
  r.BusTalk(drive);
  if (GetStatus() == 0) r.BusTalkSecond(secondary);
  BlockListBuilder out;
  bool aborted = false;
  // A file on a 1581 has at most 3160 blocks; the bound keeps a talker that never ends
  // from filling memory.
  constexpr std::size_t kMaxBlocks = 3200;
  while (GetStatus() == 0 && out.Count() < kMaxBlocks) {
    TBlockBuf& node = out.Append();
    int n = 0;
    while (n < 254) {
      node.Data[static_cast<std::size_t>(n++)] = r.BusReceiveByte();
      if (GetStatus() != 0) break;
    }
    node.Count = static_cast<std::int16_t>(n);
    progress.Step();
    if (GetStatus() == 0 && EscapePressed()) {
      aborted = true;
      break;
    }
  }
  const std::uint8_t kept = GetStatus();
  r.BusUntalk();
  BusClose(kReadFile);
  if (aborted) {
    SetStatus(status::Aborted);
    return nullptr;
  }
  // End of data (64) and the time-out bits are the normal end of a stream. A file the drive
  // could not give (not found, a read error) shows only on its error channel.
  if (const int verdict = errors.Number(); verdict >= 20) {
    SetStatus(ReadFailure(verdict));
    return nullptr;
  }
  SetStatus(static_cast<std::uint8_t>(kept & 0x3F));
  if (GetStatus() != 0) return nullptr;
  return out.Take();
}

void WriteFileDOS(const TBlockBuf* data, const TDirEntry& entry, std::uint8_t drive) {
  platform::TransferCritical critical;
  SetStatus(0);
  const std::string name = "0:" + entry.Name + ',' + WriteTypeLetter(entry.FileType) + ",W";
  ErrorChannel errors(drive);
  std::uint8_t secondary = 2;
  BusOpen(kWriteFile, drive, secondary, name + '\0');
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (GetStatus() != 0) return;
  if (const int opened = errors.Number(); opened >= 20) {
    BusClose(kWriteFile);
    SetStatus(opened == kDosFileExists ? status::FileExists : status::WriteError);
    return;
  }
  {
    ProgressScope progress(true, ProgressKind::FileBlocks, kWriteTracks,
                           ProgressText{entry.Name, kTitleBlocks, entry.Blocks}, kLineWriting);
    for (const TBlockBuf* node = data; node != nullptr; node = node->Next.get()) {
      const auto count = static_cast<std::size_t>(std::max<int>(0, std::min<int>(node->Count, 254)));
      BusWrite(kWriteFile, std::string(reinterpret_cast<const char*>(node->Data.data()), count));
      if (GetStatus() != 0) break;
      progress.Step();
      if (EscapePressed()) break;
    }
  }
  const std::uint8_t kept = GetStatus();
  BusClose(kWriteFile);
  if (GetStatus() == status::EndOfData) SetStatus(0);
  if (kept != 0) SetStatus(kept);
  if (GetStatus() == status::Aborted) {
    // The drive closed what it had received as a file: scratch the partial file, saying so
    // while the drive works.
    SetStatus(0);
    {
      NoticeScope notice(kDeleteQuestion, kFileWord, kDeleting, entry.Name);
      SendDosCommand(drive, "S:" + entry.Name);
    }
    SetStatus(status::Aborted);
    return;
  }
  if (const int verdict = errors.Number(); verdict >= 20) SetStatus(status::WriteError);
}
