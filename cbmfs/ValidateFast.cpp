// Validation with the track reader (1541 family at Speed 3): the directory track comes over
// whole, the files' chains are followed through the link bytes of whole tracks, the BAM is
// rebuilt in memory, and at the end the directory track's used blocks (the new BAM and the
// corrected directory blocks) are written through the drive's normal device. Any block
// claimed twice ends the run before anything is written; no report is made.
#include <set>
#include <utility>

#include "cbmfs/DiskHeader.h"
#include "cbmfs/EntryKinds.h"
#include "cbmfs/Session.h"
#include "cbmfs/TrackReaderDisk.h"
#include "cbmfs/Validate.h"
#include "media/OperationUI.h"
#include "platform/Critical.h"
#include "platform/Status.h"

namespace {

constexpr int kTitleBlocks = 1129;
constexpr int kLineValidating = 1211;

class FastValidator {
 public:
  explicit FastValidator(TrackReaderDisk& disk) : disk_(disk) {}

  // Walks the directory blocks on the directory track; false when a block was claimed
  // twice or the drive failed.
  bool Run();

 private:
  bool Claim(int track, int sector) {
    return disk_.AllocBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector));
  }
  bool MarkChain(int track, int sector, ProgressScope& progress);
  bool HandleFile(std::uint8_t* slot);

  TrackReaderDisk& disk_;
  int counted_ = 0;
};

bool FastValidator::MarkChain(int track, int sector, ProgressScope& progress) {
  while (track >= 1 && track <= disk_.MaxTrack &&
         sector < disk_.SectorsPerTrack(static_cast<std::int16_t>(track))) {
    progress.Step();
    if (!Claim(track, sector)) return false;
    ++counted_;
    if (!disk_.Link(track, sector, track, sector)) return false;
  }
  return true;
}

bool FastValidator::HandleFile(std::uint8_t* e) {
  std::string name;
  for (int i = 0; i < 16 && e[5 + i] != 0xA0; ++i) name += static_cast<char>(e[5 + i]);
  const int entryCount = e[0x1E] | (e[0x1F] << 8);
  ProgressScope progress(true, ProgressKind::FileBlocks, disk_.MaxTrack,
                         ProgressText{name, kTitleBlocks, entryCount}, kLineValidating);
  counted_ = 0;
  const FileBlockSteps steps{
      .chain = [&](int t, int s) { return MarkChain(t, s, progress); },
      .infoBlock = [&](int t, int s) { return Claim(t, s) && ++counted_ > 0; },
      .indexBlock =
          [&](int t, int s, TBlockBuf& index) {
            if (!disk_.GetBlock(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s),
                                index)) {
              return false;
            }
            ++counted_;
            return Claim(t, s);
          },
  };
  if (!WalkFileBlocks(disk_, e, steps)) return false;
  if (counted_ != entryCount) {
    e[0x1E] = static_cast<std::uint8_t>(counted_ & 0xFF);
    e[0x1F] = static_cast<std::uint8_t>((counted_ >> 8) & 0xFF);
  }
  return true;
}

bool FastValidator::Run() {
  int t = disk_.BAM->Data[0];
  int s = disk_.BAM->Data[1];
  InitBAM(disk_);
  std::set<std::pair<int, int>> seen;
  while (t == disk_.DirTrack && seen.insert({t, s}).second) {
    TBlockBuf* block = disk_.Cached(t, s);
    if (block == nullptr) {
      SetStatusIfClear(status::BadBlock);
      return false;
    }
    Claim(t, s);  // on the directory track: may be taken already
    for (int slot = 0; slot < 8; ++slot) {
      std::uint8_t* e = &block->Data[static_cast<std::size_t>(slot * 32)];
      if (e[2] & 0x80) {
        if (!HandleFile(e)) return false;
      } else if (e[2] != 0) {
        e[2] = 0;  // an unclosed file: its blocks become free
      }
    }
    t = block->Data[0];
    s = block->Data[1];
  }
  return true;
}

}  // namespace

bool ValidateFast(std::uint8_t drive, std::uint16_t flags) {
  platform::TransferCritical critical;
  TrackReaderSession reader;
  if (!reader.Open(drive)) return false;
  TrackReaderDisk disk(reader, flags);
  if (!disk.ReadTrack(disk.DirTrack) || !disk.ReadBAM()) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  ApplyTrack40Flags(disk, flags);
  FastValidator validator(disk);
  if (!validator.Run()) return false;
  reader.Close();
  if (GetStatus() != status::Ok) return false;

  // The directory track's used blocks as they are now, then the new BAM.
  MediumSession session(DriveMedium(drive, flags), false, status::WriteError);
  if (!session.Ok()) return false;
  for (int s = 1; s < disk.SectorsPerTrack(disk.DirTrack); ++s) {
    const auto sector = static_cast<std::int16_t>(s);
    TBlockBuf* block = disk.Cached(disk.DirTrack, s);
    if (block == nullptr || disk.IsBlockFree(disk.DirTrack, sector)) continue;
    block->Count = 256;
    if (!session->PutBlock(disk.DirTrack, sector, *block)) {
      SetStatusIfClear(status::WriteError);
      return false;
    }
  }
  session->BAM = std::move(disk.BAM);
  session->MaxTrack = disk.MaxTrack;
  session->Track40Format = disk.Track40Format;
  if (!session->WriteBAM()) {
    SetStatusIfClear(status::WriteError);
    return false;
  }
  return true;
}
