#include "media/DiskGeometry.h"

#include "media/Geometry.h"
#include "media/bam/Bam1541.h"
#include "media/bam/Bam1571.h"
#include "media/bam/Bam1581.h"

namespace {

// The 1541 form: one block, 18/0.
bool IsFree1541(const TBlockBuf& bam, int t, int s, std::uint16_t f) {
  return bam1541::IsFree(bam.Data, t, s, f);
}
bool Free1541(TBlockBuf& bam, int t, int s, std::uint16_t f) {
  return bam1541::Free(bam.Data, t, s, f);
}
bool Allocate1541(TBlockBuf& bam, int t, int s, std::uint16_t f) {
  return bam1541::Allocate(bam.Data, t, s, f);
}
bool AllocateNext1541(TBlockBuf& bam, int maxTrack, std::uint16_t f, std::int16_t& t,
                      std::int16_t& s) {
  return bam1541::AllocNextFree(bam.Data, maxTrack, f, t, s);
}
std::int32_t BlocksFree1541(const TBlockBuf& bam, int maxTrack, std::uint16_t f) {
  return bam1541::BlocksFree(bam.Data, maxTrack, f);
}

// The 1571 form: 18/0 and 53/0; a one-sided disk has only 18/0 and the 1541's rules.
bool OneSided1571(const TBlockBuf& first) { return first.Data[0x03] == 0; }
bool IsFree1571(const TBlockBuf& bam, int t, int s, std::uint16_t f) {
  if (!bam.Next) return IsFree1541(bam, t, s, f);
  return bam1571::IsFree(bam.Data, bam.Next->Data, t, s);
}
bool Free1571(TBlockBuf& bam, int t, int s, std::uint16_t f) {
  if (!bam.Next) return Free1541(bam, t, s, f);
  return bam1571::Free(bam.Data, bam.Next->Data, t, s);
}
bool Allocate1571(TBlockBuf& bam, int t, int s, std::uint16_t f) {
  if (!bam.Next) return Allocate1541(bam, t, s, f);
  return bam1571::Allocate(bam.Data, bam.Next->Data, t, s);
}
bool AllocateNext1571(TBlockBuf& bam, int maxTrack, std::uint16_t f, std::int16_t& t,
                      std::int16_t& s) {
  if (!bam.Next) return AllocateNext1541(bam, maxTrack, f, t, s);
  return bam1571::AllocNextFree(bam.Data, bam.Next->Data, t, s);
}
std::int32_t BlocksFree1571(const TBlockBuf& bam, int maxTrack, std::uint16_t f) {
  if (!bam.Next) return BlocksFree1541(bam, maxTrack, f);
  return bam1571::BlocksFree(bam.Data);
}

// The 1581 form: the chain holds 40/0, 40/1 and 40/2; the bitmaps are the second and third.
int Sectors1581(int track) { return track >= 1 && track <= 80 ? bam1581::kSectors : 0; }
bam::Block& Bitmap1(TBlockBuf& bam) { return bam.Next->Data; }
bam::Block& Bitmap2(TBlockBuf& bam) { return bam.Next->Next->Data; }
const bam::Block& Bitmap1(const TBlockBuf& bam) { return bam.Next->Data; }
const bam::Block& Bitmap2(const TBlockBuf& bam) { return bam.Next->Next->Data; }
bool IsFree1581(const TBlockBuf& bam, int t, int s, std::uint16_t) {
  return bam1581::IsFree(Bitmap1(bam), Bitmap2(bam), t, s);
}
bool Free1581(TBlockBuf& bam, int t, int s, std::uint16_t) {
  return bam1581::Free(Bitmap1(bam), Bitmap2(bam), t, s);
}
bool Allocate1581(TBlockBuf& bam, int t, int s, std::uint16_t) {
  return bam1581::Allocate(Bitmap1(bam), Bitmap2(bam), t, s);
}
bool AllocateNext1581(TBlockBuf& bam, int, std::uint16_t, std::int16_t& t, std::int16_t& s) {
  return bam1581::AllocNextFree(Bitmap1(bam), Bitmap2(bam), t, s);
}
std::int32_t BlocksFree1581(const TBlockBuf& bam, int, std::uint16_t) {
  return bam1581::BlocksFree(Bitmap1(bam), Bitmap2(bam));
}

int Sectors1541(int track) { return geometry::Sectors1541(track); }

}  // namespace

const DiskGeometry kGeometry1541 = {
    .maxTrack = 35,
    .dirTrack = 18,
    .sectors = Sectors1541,
    .bamBlockCount = 1,
    .bamBlocks = {{{18, 0}}},
    .track40Extensions = true,
    .oneSided = nullptr,
    .bam = {.isFree = IsFree1541,
            .free = Free1541,
            .allocate = Allocate1541,
            .allocateNext = AllocateNext1541,
            .blocksFree = BlocksFree1541},
};

const DiskGeometry kGeometry1571 = {
    .maxTrack = 70,
    .dirTrack = 18,
    .sectors = bam1571::SectorsOf,
    .bamBlockCount = 2,
    .bamBlocks = {{{18, 0}, {53, 0}}},
    .track40Extensions = false,
    .oneSided = OneSided1571,
    .bam = {.isFree = IsFree1571,
            .free = Free1571,
            .allocate = Allocate1571,
            .allocateNext = AllocateNext1571,
            .blocksFree = BlocksFree1571},
};

const DiskGeometry kGeometry1581 = {
    .maxTrack = 80,
    .dirTrack = 40,
    .sectors = Sectors1581,
    .bamBlockCount = 3,
    .bamBlocks = {{{40, 0}, {40, 1}, {40, 2}}},
    .track40Extensions = false,
    .oneSided = nullptr,
    .bam = {.isFree = IsFree1581,
            .free = Free1581,
            .allocate = Allocate1581,
            .allocateNext = AllocateNext1581,
            .blocksFree = BlocksFree1581},
};
