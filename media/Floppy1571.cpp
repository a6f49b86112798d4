#include "platform/Status.h"
#include "media/bam/Bam1571.h"
#include "media/Floppy1541.h"

TFloppy1571::TFloppy1571(std::uint16_t flags) : TFloppy1541(flags) {
  Flags = mflag::Native1571;
  MaxTrack = 70;
}

std::int16_t TFloppy1571::SectorsPerTrack(std::int16_t track) {
  if (track < 1 || track > MaxTrack) return 0;
  return static_cast<std::int16_t>(bam1571::SectorsOf(track));
}

std::int16_t TFloppy1571::CheckBlock(std::int16_t track, std::int16_t sector) {
  if (track < 1 || track > MaxTrack) return 1;
  if (sector >= SectorsPerTrack(track)) return 2;
  return 0;
}

bool TFloppy1571::ReadBAM() {
  if (!LoadBAMBlocks({{18, 0}})) return false;
  Track40Format = 0;
  if (BAM->Data[0x03] == 0) {
    DriveType = 1541;  // a single-sided disk in a 1571
    return true;
  }
  auto side2 = std::make_unique<TBlockBuf>();
  if (!GetBlock(53, 0, *side2)) {
    SetStatusIfClear(status::BadBlock);
    BAM.reset();
    return false;
  }
  BAM->Next = std::move(side2);
  return true;
}

bool TFloppy1571::WriteBAM() {
  if (BAM && BAM->Next) return StoreBAMBlocks({{18, 0}, {53, 0}});
  return StoreBAMBlocks({{18, 0}});
}

namespace {
// A single-sided disk has no second BAM block; the 1541 rules apply then.
bool DoubleSided(const TFloppy1541& d) { return d.BAM && d.BAM->Next; }
}  // namespace

bool TFloppy1571::AllocNextFree(std::int16_t& track, std::int16_t& sector) {
  if (!DoubleSided(*this)) return TFloppy1541::AllocNextFree(track, sector);
  return bam1571::AllocNextFree(BAM->Data, BAM->Next->Data, track, sector);
}

bool TFloppy1571::FreeBlock(std::int16_t track, std::int16_t sector) {
  if (!DoubleSided(*this)) return TFloppy1541::FreeBlock(track, sector);
  if (CheckBlock(track, sector) != 0) return false;
  return bam1571::Free(BAM->Data, BAM->Next->Data, track, sector);
}

bool TFloppy1571::AllocBlock(std::int16_t track, std::int16_t sector) {
  if (!DoubleSided(*this)) return TFloppy1541::AllocBlock(track, sector);
  if (CheckBlock(track, sector) != 0) return false;
  return bam1571::Allocate(BAM->Data, BAM->Next->Data, track, sector);
}

std::int32_t TFloppy1571::CountFreeBlocks() {
  if (!DoubleSided(*this)) return TFloppy1541::CountFreeBlocks();
  return bam1571::BlocksFree(BAM->Data);
}
