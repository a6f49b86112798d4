#include "cbmfs/Chain.h"

#include <algorithm>

#include "platform/Status.h"
#include "cbmfs/Session.h"

namespace {
constexpr int kTracks = 81;
constexpr int kSectors = 41;
}  // namespace

ChainReader::ChainReader(TFloppy1541& device, ProgressScope& progress)
    : device_(device), progress_(progress), visited_(kTracks * kSectors, false) {}

bool ChainReader::Visit(int track, int sector) {
  if (track < 0 || track >= kTracks || sector < 0 || sector >= kSectors) return false;
  auto index = static_cast<std::size_t>(track * kSectors + sector);
  if (visited_[index]) return false;
  visited_[index] = true;
  return true;
}

bool ChainReader::ReadSingle(int track, int sector, TBlockBuf& block) {
  if (!device_.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                        block)) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  Visit(track, sector);
  return true;
}

int ChainReader::Read(int track, int sector, BlockListBuilder& out, std::uint8_t* lastByte) {
  TBlockBuf work;
  int blocks = 0;
  TBlockBuf* node = &out.Append();
  while (true) {
    progress_.Step();
    if (!Visit(track, sector)) {
      SetStatusIfClear(status::CannotOpen);  // the chain runs in a circle
      return -1;
    }
    if (!device_.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                          work)) {
      SetStatusIfClear(status::BadBlock);
      return -1;
    }
    ++blocks;
    const int nextTrack = work.Data[0];
    const int nextSector = work.Data[1];
    node->Status = work.Status;
    if (nextTrack == 0) {
      // A last block with byte 1 below 2 holds no data. The bytes behind the end come along
      // unused: a GEOS record travels in whole blocks and keeps them.
      const int count = std::max(nextSector - 1, 0);
      std::copy_n(work.Data.begin() + 2, 254, node->Data.begin());
      node->Count = static_cast<std::int16_t>(count);
      if (lastByte != nullptr) *lastByte = static_cast<std::uint8_t>(nextSector);
      return blocks;
    }
    std::copy_n(work.Data.begin() + 2, 254, node->Data.begin());
    node->Count = 254;
    if (EscapePressed() || GetStatus() != status::Ok) return -1;
    node = &out.Append();
    track = nextTrack;
    sector = nextSector;
  }
}

bool WriteChain(TFloppy1541& device, const TBlockBuf* node, std::size_t count, int track,
                int sector, std::uint8_t lastLink, ProgressScope& progress,
                const TBlockBuf** rest) {
  TBlockBuf block;
  std::int16_t t = static_cast<std::int16_t>(track);
  std::int16_t s = static_cast<std::int16_t>(sector);
  for (std::size_t i = 0; i < count && node != nullptr; ++i, node = node->Next.get()) {
    progress.Step();
    block.Data.fill(0);
    const auto payload = static_cast<std::size_t>(std::clamp<int>(node->Count, 0, 254));
    std::copy_n(node->Data.begin(), payload, block.Data.begin() + 2);
    block.Status = node->Status;
    block.Count = 256;
    const bool last = i + 1 == count || node->Next == nullptr;
    std::int16_t nextT = t, nextS = s;
    bool aborted = false;
    if (!last) {
      aborted = EscapePressed();
      if (!aborted && !device.AllocNextFree(nextT, nextS)) {
        SetStatus(status::WriteError);  // the disk is full after all
        aborted = true;
      }
    }
    if (last || aborted) {
      block.Data[0] = 0;
      block.Data[1] = aborted && GetStatus() == status::Aborted
                          ? 5
                          : static_cast<std::uint8_t>(lastLink != 0 ? lastLink : payload + 1);
    } else {
      block.Data[0] = static_cast<std::uint8_t>(nextT);
      block.Data[1] = static_cast<std::uint8_t>(nextS);
    }
    if (!device.PutBlock(t, s, block)) {
      SetStatusIfClear(status::WriteError);
      return false;
    }
    if (aborted) return false;
    t = nextT;
    s = nextS;
  }
  if (rest != nullptr) *rest = node;
  return GetStatus() == status::Ok;
}

void FreeChain(TFloppy1541& device, int track, int sector) {
  TBlockBuf block;
  while (track != 0) {
    if (!device.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                         block)) {
      return;
    }
    if (!device.FreeBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector))) {
      return;
    }
    track = block.Data[0];
    sector = block.Data[1];
  }
}
