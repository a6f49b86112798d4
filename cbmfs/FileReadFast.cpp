// Reading a file with the file reader routine in the drive (1541 family at Speed 3): the
// drive sends the raw blocks of the file's chain, on each track in the order they pass the
// head; the PC decodes them and puts them in chain order.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "cbmfs/FileOps.h"
#include "media/DosCommand.h"
#include "media/DriveRoutines.h"
#include "media/FastFloppy.h"
#include "media/GcrDecode.h"
#include "media/Geometry.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/Critical.h"
#include "platform/Status.h"

namespace {

constexpr int kTitleBlocks = 1129;
constexpr int kLineReading = 1122;
constexpr int kProgressTracks = 40;
constexpr int kTableTracks = geometry::kMaxTrack1541 + 1;
constexpr int kTableSectors = 21;
// More records than a 40-track disk has blocks: the drive has lost its way.
constexpr int kMostRecords = geometry::Blocks1541(geometry::kMaxTrack1541);

bool OnDisk(int track, int sector) {
  return sector >= 0 && sector < geometry::Sectors1541(track);
}

// The blocks received so far, by track and sector, and how far the file's chain can be
// followed through them.
class ReceivedChain {
 public:
  ReceivedChain(int track, int sector) : track_(track), sector_(sector) {}

  // The drive finishes the chain's blocks on one track before it steps to the next, and
  // takes a block for the one its header's sector number names: the block belongs to the
  // track the chain has reached.
  // A header naming another track is one the drive's DOS would not have found (20).
  void Add(int headerTrack, int sector, std::unique_ptr<TBlockBuf> block) {
    if (!OnDisk(walkTrack_, sector)) return;
    if (headerTrack != walkTrack_ && block->Status == 1) block->Status = 2;
    table_[Index(walkTrack_, sector)] = std::move(block);
    Advance();
  }
  // The chain reached its last block (link track 0).
  bool Complete() const { return complete_; }

  // The file's data list in chain order; nullptr when a block of the chain is missing.
  TBlockList Assemble() const {
    BlockListBuilder out;
    int t = track_, s = sector_;
    for (int n = 0; n <= kMostRecords && OnDisk(t, s); ++n) {
      const TBlockBuf* block = table_[Index(t, s)].get();
      if (block == nullptr) return nullptr;
      TBlockBuf& node = out.Append();
      std::copy_n(block->Data.begin() + 2, 254, node.Data.begin());
      node.Status = block->Status;
      t = block->Data[0];
      s = block->Data[1];
      // A last block whose byte 1 is below 2 holds no data, as the block-level read has it.
      node.Count = static_cast<std::int16_t>(t == 0 ? std::max(s - 1, 0) : 254);
      if (t == 0) return out.Take();
    }
    return nullptr;
  }

 private:
  static std::size_t Index(int t, int s) { return static_cast<std::size_t>(t * kTableSectors + s); }

  void Advance() {
    while (!complete_ && OnDisk(walkTrack_, walkSector_) && steps_ <= kMostRecords) {
      const TBlockBuf* block = table_[Index(walkTrack_, walkSector_)].get();
      if (block == nullptr) return;
      ++steps_;
      walkTrack_ = block->Data[0];
      walkSector_ = block->Data[1];
      complete_ = walkTrack_ == 0;
    }
  }

  int track_, sector_;
  int walkTrack_ = track_, walkSector_ = sector_, steps_ = 0;
  bool complete_ = false;
  std::vector<std::unique_ptr<TBlockBuf>> table_ =
      std::vector<std::unique_ptr<TBlockBuf>>(kTableTracks * kTableSectors);
};

// The routine as uploaded: the file's first block patched in.
std::string FileReaderImage(int track, int sector) {
  const DriveRoutine& r = RoutineFileReader();
  std::string bytes(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
  bytes[r.firstBlockOffset] = static_cast<char>(track);
  bytes[r.firstBlockOffset + 1u] = static_cast<char>(sector);
  return bytes;
}

bool ReceiveRecord(FastLink& link, RawSector& raw) {
  for (std::uint8_t& b : raw) {
    if (!link.ReceivePairs(b)) return false;
  }
  return true;
}

// Receives the records until the chain is complete or the drive reports a failure; false
// with the status set.
bool ReceiveChain(FastSession& session, ReceivedChain& chain, ProgressScope& progress) {
  RawSector raw{};
  for (int records = 0; records < kMostRecords; ++records) {
    if (!ReceiveRecord(session.Link(), raw)) return false;
    if (raw[rawsector::kSectorAt] >= rawsector::kNotFound) {
      session.Finished();  // the routine gave up and went back to its DOS
      SetStatus(status::BadBlock);
      return false;
    }
    progress.Step();
    auto block = std::make_unique<TBlockBuf>();
    int track = 0, sector = 0;
    DecodeSector(raw, *block, track, sector);
    chain.Add(track, raw[rawsector::kSectorAt], std::move(block));
    if (chain.Complete()) {
      session.Finished();  // after the chain's last block the routine went back by itself
      return true;
    }
  }
  SetStatus(status::BadBlock);
  return false;
}

}  // namespace

TBlockList ReadFileFast(const TDirEntry& entry, const MediumRef& medium) {
  if (entry.FileType == ftype::Del) return nullptr;
  platform::TransferCritical critical;
  if (DetectDriveAlone(medium.unit) == 0) return nullptr;
  ProgressScope progress(true, ProgressKind::FileBlocks, kProgressTracks,
                         ProgressText{entry.Name, kTitleBlocks, entry.Blocks}, kLineReading);
  if (!OnDisk(entry.Track, entry.Sector)) {
    SetStatus(status::BadBlock);
    return nullptr;
  }
  const DriveRoutine& routine = RoutineFileReader();
  FastSession session;
  if (!session.Open(medium.unit, FileReaderImage(entry.Track, entry.Sector), routine.load,
                    "U4")) {
    SetStatusIfClear(status::CannotOpenMedium);
    return nullptr;
  }
  ReceivedChain chain(entry.Track, entry.Sector);
  const bool received = ReceiveChain(session, chain, progress);
  session.Close();
  // The routine used the DOS's buffers: the DOS reads its BAM again.
  const std::uint8_t kept = GetStatus();
  SetStatus(0);
  SendDosCommand(medium.unit, "I");
  SetStatus(kept);
  if (!received || GetStatus() != status::Ok) return nullptr;
  TBlockList data = chain.Assemble();
  if (!data) SetStatus(status::BadBlock);
  return data;
}
