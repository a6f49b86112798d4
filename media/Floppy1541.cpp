#include "media/Floppy1541.h"

#include "platform/Status.h"
#include "media/bam/Bam1541.h"
#include "media/Geometry.h"
#include "model/BlockList.h"

TFloppy1541::TFloppy1541(std::uint16_t flags) : Flags(flags) {}

TFloppy1541::~TFloppy1541() = default;

void TFloppy1541::Done() {
  DriveType = 0;
  BAM.reset();
}

bool TFloppy1541::NextBlock(std::int16_t& track, std::int16_t& sector) {
  ++sector;
  if (sector >= SectorsPerTrack(track)) {
    ++track;
    sector = 0;
  }
  return track <= MaxTrack;
}

std::int16_t TFloppy1541::CheckBlock(std::int16_t track, std::int16_t sector) {
  if (track < 1 || track > MaxTrack) return 1;
  if (sector >= SectorsPerTrack(track)) return 2;
  return 0;
}

std::int16_t TFloppy1541::SectorsPerTrack(std::int16_t track) {
  if (track < 1 || track > MaxTrack) return 0;
  return static_cast<std::int16_t>(geometry::Sectors1541(track));
}

bool TFloppy1541::IsBlockFree(std::int16_t track, std::int16_t sector) {
  if (!BAM) return false;
  return bam1541::IsFree(BAM->Data, track, sector, Track40Format);
}

bool TFloppy1541::FreeBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return bam1541::Free(BAM->Data, track, sector, Track40Format);
}

bool TFloppy1541::AllocBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return bam1541::Allocate(BAM->Data, track, sector, Track40Format);
}

bool TFloppy1541::AllocNextFree(std::int16_t& track, std::int16_t& sector) {
  if (!BAM) return false;
  return bam1541::AllocNextFree(BAM->Data, MaxTrack, Track40Format, track, sector);
}

bool TFloppy1541::LoadBAMBlocks(std::initializer_list<std::pair<int, int>> blocks) {
  BAM.reset();
  BlockListBuilder chain;
  for (auto [track, sector] : blocks) {
    if (!GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                  chain.Append())) {
      SetStatusIfClear(status::BadBlock);  // a BAM outside the medium is a failure too
      return false;
    }
  }
  BAM = chain.Take();
  return true;
}

bool TFloppy1541::StoreBAMBlocks(std::initializer_list<std::pair<int, int>> blocks) {
  if (!BAM) return false;
  bool ok = true;
  TBlockBuf* buffer = BAM.get();
  for (auto [track, sector] : blocks) {
    if (buffer == nullptr) break;
    buffer->Count = 256;
    ok = PutBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector), *buffer);
    if (!ok) break;
    buffer = buffer->Next.get();
  }
  BAM.reset();
  return ok;
}

bool TFloppy1541::ReadBAM() {
  if (!LoadBAMBlocks({{DirTrack, 0}})) return false;
  DetectTrack40();
  return true;
}

bool TFloppy1541::WriteBAM() { return StoreBAMBlocks({{DirTrack, 0}}); }

void TFloppy1541::DetectTrack40() {
  if (!BAM) return;
  Track40Format = bam1541::DetectTrack40(BAM->Data, Flags);
  if (Track40Format != 0) MaxTrack = 40;
}

std::int32_t TFloppy1541::CountFreeBlocks() {
  if (!BAM) return 0;
  return bam1541::BlocksFree(BAM->Data, MaxTrack, Track40Format);
}
