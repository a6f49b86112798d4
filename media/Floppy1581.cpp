#include "media/bam/Bam1581.h"
#include "media/Floppy1541.h"

TFloppy1581::TFloppy1581(std::uint16_t flags) : TFloppy1541(flags) {
  Flags = 0;
  MaxTrack = 80;
  DirTrack = 40;
}

std::int16_t TFloppy1581::SectorsPerTrack(std::int16_t track) {
  return track >= 1 && track <= 80 ? bam1581::kSectors : 0;
}

std::int16_t TFloppy1581::CheckBlock(std::int16_t track, std::int16_t sector) {
  if (track < 1 || track > 80) return 1;
  if (sector > 39) return 2;
  return 0;
}

bool TFloppy1581::ReadBAM() {
  Track40Format = 0;
  return LoadBAMBlocks({{40, 0}, {40, 1}, {40, 2}});
}

bool TFloppy1581::WriteBAM() { return StoreBAMBlocks({{40, 0}, {40, 1}, {40, 2}}); }

namespace {
// The chain holds 40/0, 40/1, 40/2; the bitmaps are the second and third.
bam::Block& Bitmap1(TFloppy1541& d) { return d.BAM->Next->Data; }
bam::Block& Bitmap2(TFloppy1541& d) { return d.BAM->Next->Next->Data; }
}  // namespace

bool TFloppy1581::AllocNextFree(std::int16_t& track, std::int16_t& sector) {
  if (!BAM) return false;
  return bam1581::AllocNextFree(Bitmap1(*this), Bitmap2(*this), track, sector);
}

bool TFloppy1581::FreeBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return bam1581::Free(Bitmap1(*this), Bitmap2(*this), track, sector);
}

bool TFloppy1581::AllocBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return bam1581::Allocate(Bitmap1(*this), Bitmap2(*this), track, sector);
}

std::int32_t TFloppy1581::CountFreeBlocks() {
  if (!BAM) return 0;
  return bam1581::BlocksFree(Bitmap1(*this), Bitmap2(*this));
}
