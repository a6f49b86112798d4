#include "media/Floppy1541.h"

#include "media/bam/Bam1541.h"
#include "model/BlockList.h"
#include "platform/Status.h"

TFloppy1541::TFloppy1541(std::uint16_t flags) : TFloppy1541(kGeometry1541, flags) {}

TFloppy1541::TFloppy1541(const DiskGeometry& geometry, std::uint16_t flags)
    : MaxTrack(geometry.maxTrack), Flags(flags), DirTrack(geometry.dirTrack),
      geometry_(geometry) {}

// A 1571 works in its own mode whatever the flags asked for; a 1581 has no modes.
TFloppy1571::TFloppy1571(std::uint16_t) : TFloppy1541(kGeometry1571, mflag::Native1571) {}

TFloppy1581::TFloppy1581(std::uint16_t) : TFloppy1541(kGeometry1581, 0) {}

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

std::int16_t TFloppy1541::CheckBlock(std::int16_t track, std::int16_t sector) const {
  if (track < 1 || track > MaxTrack) return 1;
  if (sector >= SectorsPerTrack(track)) return 2;
  return 0;
}

std::int16_t TFloppy1541::SectorsPerTrack(std::int16_t track) const {
  if (track < 1 || track > MaxTrack) return 0;
  return static_cast<std::int16_t>(geometry_.sectors(track));
}

bool TFloppy1541::IsBlockFree(std::int16_t track, std::int16_t sector) const {
  if (!BAM) return false;
  return geometry_.bam.isFree(*BAM, track, sector, Track40Format);
}

bool TFloppy1541::FreeBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return geometry_.bam.free(*BAM, track, sector, Track40Format);
}

bool TFloppy1541::AllocBlock(std::int16_t track, std::int16_t sector) {
  if (!BAM || CheckBlock(track, sector) != 0) return false;
  return geometry_.bam.allocate(*BAM, track, sector, Track40Format);
}

bool TFloppy1541::AllocNextFree(std::int16_t& track, std::int16_t& sector) {
  if (!BAM) return false;
  return geometry_.bam.allocateNext(*BAM, MaxTrack, Track40Format, track, sector);
}

std::int32_t TFloppy1541::CountFreeBlocks() const {
  if (!BAM) return 0;
  return geometry_.bam.blocksFree(*BAM, MaxTrack, Track40Format);
}

bool TFloppy1541::ReadBAM() {
  BAM.reset();
  BlockListBuilder chain;
  for (std::size_t i = 0; i < geometry_.bamBlockCount; ++i) {
    const BlockAddress at = geometry_.bamBlocks[i];
    TBlockBuf& block = chain.Append();
    if (!GetBlock(at.track, at.sector, block)) {
      SetStatusIfClear(status::BadBlock);  // a BAM outside the medium is a failure too
      return false;
    }
    if (i == 0 && geometry_.oneSided != nullptr && geometry_.oneSided(block)) {
      DriveType = 1541;
      break;
    }
  }
  BAM = chain.Take();
  DetectTrack40();
  return true;
}

bool TFloppy1541::WriteBAM() {
  if (!BAM) return false;
  bool ok = true;
  TBlockBuf* buffer = BAM.get();
  // A chain shorter than the model's list (a one-sided disk in a 1571) writes what it holds.
  for (std::size_t i = 0; i < geometry_.bamBlockCount && buffer != nullptr; ++i) {
    const BlockAddress at = geometry_.bamBlocks[i];
    buffer->Count = 256;
    ok = PutBlock(at.track, at.sector, *buffer);
    if (!ok) break;
    buffer = buffer->Next.get();
  }
  BAM.reset();
  return ok;
}

void TFloppy1541::DetectTrack40() {
  if (!geometry_.track40Extensions) {
    Track40Format = 0;
    return;
  }
  if (!BAM) return;
  Track40Format = bam1541::DetectTrack40(BAM->Data, Flags);
  if (Track40Format != 0) MaxTrack = 40;
}
