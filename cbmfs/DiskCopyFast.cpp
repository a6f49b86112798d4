// Whole disks at Speed 3: the track reader in the drive sends each track's sectors as raw
// GCR in the order they pass the head, and the PC decodes them.
#include <memory>
#include <vector>

#include "cbmfs/DiskCopy.h"
#include "cbmfs/Session.h"
#include "media/Floppy1541.h"
#include "media/GcrDecode.h"
#include "media/OperationUI.h"
#include "media/TrackReader.h"
#include "model/BlockList.h"
#include "platform/Critical.h"
#include "platform/Status.h"

namespace {

constexpr int kTitleDisk = 1130;
constexpr int kLineReading = 1122;
constexpr int kTracks35 = 35;
constexpr int kDirTrack = 18;
enum MapState { kDone = 0, kSkipped = 2, kError = 3 };

// The BAM of the disk being read, held where the BAM functions work on it.
class BamCopy : public TFloppy1541 {
 public:
  BamCopy() : TFloppy1541(0) {}
  bool GetBlock(std::int16_t, std::int16_t, TBlockBuf&) override { return false; }
  bool PutBlock(std::int16_t, std::int16_t, TBlockBuf&) override { return false; }
};

// Whether copy modes 1 and 2 leave block (t, s) out: free in the BAM, and not beyond track
// 35 on a disk without a 40-track extension (such tracks are copied whole).
bool SkippedAsFree(const TFloppy1541* device, int t, int s) {
  if (device == nullptr) return false;
  if (t > kTracks35 && device->Track40Format == 0) return false;
  return device->IsBlockFree(static_cast<std::int16_t>(t), static_cast<std::int16_t>(s));
}

void Show(ProgressScope* map, int t, int s, int state) {
  if (map != nullptr) map->Update(t, s, state);
}

}  // namespace

TBlockList ReadTrackFast(TrackReaderSession& reader, int track, ProgressScope* map,
                         const TFloppy1541* device) {
  const int n = TrackReaderSession::SectorsOn(track);
  std::vector<TBlockBuf*> nodes;
  std::vector<bool> received(static_cast<std::size_t>(n), false);
  std::vector<std::uint8_t> skipped;
  BlockListBuilder list;
  for (int s = 0; s < n; ++s) {
    TBlockBuf& node = list.Append();
    node.Count = 256;
    node.Status = 3;
    nodes.push_back(&node);
    if (SkippedAsFree(device, track, s)) {
      skipped.push_back(static_cast<std::uint8_t>(s));
      Show(map, track, s, kSkipped);
    }
  }
  const int wanted = n - static_cast<int>(skipped.size());
  std::uint8_t lostAs = 2;  // header not found
  int accepted = 0;
  if (wanted > 0) {
    if (!reader.RequestBlocks(track, skipped)) return nullptr;
    RawSector raw;
    for (int i = 0; i < wanted; ++i) {
      if (!reader.ReceiveRecord(raw)) return nullptr;
      const std::uint8_t sector = raw[rawsector::kSectorAt];
      if (sector >= rawsector::kNotFound) {
        SetStatus(i == 0 ? status::CannotOpenMedium : status::BadBlock);
        if (sector == rawsector::kNotFound + 3) lostAs = 3;  // a stretch without syncs
        break;
      }
      if (sector >= n) {
        SetStatus(status::NoFastTransfer);
        continue;
      }
      TBlockBuf& node = *nodes[sector];
      int headerTrack = 0, headerSector = 0;
      DecodeSector(raw, node, headerTrack, headerSector);
      // A header of another track (the head beside the track, a disk of fewer tracks) does
      // not stand for a sector of this one.
      if (headerTrack != track && node.Status != 16) continue;
      received[sector] = true;
      ++accepted;
      Show(map, track, sector, node.Status > 1 ? kError : kDone);
    }
  }
  if (wanted > 0 && accepted == 0) SetStatus(status::CannotOpenMedium);
  for (int s = 0; s < n; ++s) {
    if (received[static_cast<std::size_t>(s)]) continue;
    TBlockBuf& node = *nodes[static_cast<std::size_t>(s)];
    node.Data.fill(0);
    if (SkippedAsFree(device, track, s)) {
      node.Status = 1;
    } else {
      node.Status = lostAs;
      Show(map, track, s, kError);
    }
  }
  return list.Take();
}

TBlockList ReadDiskFast(std::uint8_t drive, std::uint16_t flags, int copyMode) {
  platform::TransferCritical critical;
  TrackReaderSession reader;
  SetStatus(0);
  if (!reader.Open(drive)) return nullptr;
  const int tracks = (flags & mflag::Tracks40) != 0 ? 40 : kTracks35;
  ProgressScope map(true, ProgressKind::TrackMap, tracks, ProgressText{"", kTitleDisk, 0},
                    kLineReading);
  std::vector<TBlockList> lists(static_cast<std::size_t>(tracks + 1));
  // A bus failure, or Esc, ends the read; what a track reports of its sectors does not.
  auto read = [&](int track, const TFloppy1541* device) {
    SetStatus(0);
    lists[static_cast<std::size_t>(track)] = ReadTrackFast(reader, track, &map, device);
    if (!lists[static_cast<std::size_t>(track)]) return false;
    const std::uint8_t got = GetStatus();
    if (got != 0 && got != status::BadBlock && got != status::CannotOpenMedium &&
        got != status::NoFastTransfer) {
      return false;
    }
    return !EscapePressed();
  };
  if (!read(kDirTrack, nullptr)) return nullptr;
  std::unique_ptr<BamCopy> bam;
  if (copyMode != copymode::AllBlocks) {
    bam = std::make_unique<BamCopy>();
    bam->BAM = std::make_unique<TBlockBuf>();
    bam->BAM->Count = 256;
    bam->BAM->Data = lists[kDirTrack]->Data;
    bam->DetectTrack40();
    if (copyMode == copymode::UsedBlocks) {
      int s = 0;
      for (TBlockBuf* node = lists[kDirTrack].get(); node != nullptr; node = node->Next.get(), ++s) {
        if (!SkippedAsFree(bam.get(), kDirTrack, s)) continue;
        node->Data.fill(0);
        node->Status = 1;
        map.Update(kDirTrack, s, kSkipped);
      }
    }
  }
  std::vector<int> order;
  for (int t = kDirTrack - 1; t >= 1; --t) order.push_back(t);
  for (int t = kDirTrack + 1; t <= tracks; ++t) order.push_back(t);
  bool beyond35 = false;
  for (int t : order) {
    if (!read(t, bam.get())) return nullptr;
    if (t > kTracks35 && GetStatus() != status::CannotOpenMedium) beyond35 = true;
  }
  BlockListBuilder disk;
  for (int t = 1; t <= tracks; ++t) {
    if (t > kTracks35 && !beyond35) break;
    disk.AppendList(std::move(lists[static_cast<std::size_t>(t)]));
  }
  reader.Close();
  SetStatus(0);
  return disk.Take();
}
