#include "media/bam/Bam1541.h"

#include <bit>

#include "media/Geometry.h"

namespace bam1541 {

namespace {

constexpr int kDirTrack = 18;

int Step(int track) {
  return track == kDirTrack ? 3 : geometry::Sectors1541(track) / 2 + 1;
}

int Bits17(const Block& bam, int offset) {
  auto byte = [&](int i) { return static_cast<std::uint32_t>(bam[static_cast<std::size_t>(offset + i)]); };
  const std::uint32_t map = byte(1) | (byte(2) << 8) | (byte(3) << 16);
  return std::popcount(map & 0x1FFFFu);
}

// Running sum of the consistent entries of one extension table, and all bits it holds.
struct TableCheck {
  int sum = 0;
  int bits = 0;
};

TableCheck CheckTable(const Block& bam, int table) {
  TableCheck check;
  for (int i = 0; i < 5; ++i) {
    const int offset = table + 4 * i;
    const int bits = Bits17(bam, offset);
    check.bits += bits;
    if (bits == bam[static_cast<std::size_t>(offset)]) {
      check.sum += bits;
    } else if (bits != 0) {
      check.sum = 0;
    }
  }
  return check;
}

}  // namespace

int EntryOffset(int track, std::uint16_t track40Format) {
  if (track >= 1 && track <= 35) return 4 * track;
  if (track >= 36 && track <= 40) {
    if (track40Format == kSpeedDos) return kSpeedDosTable + 4 * (track - 36);
    if (track40Format == kDolphin) return kDolphinTable + 4 * (track - 36);
  }
  return -1;
}

bool IsFree(const Block& bam, int track, int sector, std::uint16_t track40Format) {
  const int offset = EntryOffset(track, track40Format);
  if (offset < 0 || sector < 0 || sector >= 24) return false;
  return bam::BitmapTest(&bam[static_cast<std::size_t>(offset + 1)], sector);
}

bool Free(Block& bam, int track, int sector, std::uint16_t track40Format) {
  const int offset = EntryOffset(track, track40Format);
  if (offset < 0 || sector < 0 || sector >= 24) return false;
  std::uint8_t* entry = &bam[static_cast<std::size_t>(offset)];
  if (bam::BitmapTest(entry + 1, sector)) return false;
  bam::BitmapSet(entry + 1, sector, true);
  ++entry[0];
  return true;
}

bool Allocate(Block& bam, int track, int sector, std::uint16_t track40Format) {
  const int offset = EntryOffset(track, track40Format);
  if (offset < 0 || sector < 0 || sector >= 24) return false;
  std::uint8_t* entry = &bam[static_cast<std::size_t>(offset)];
  if (!bam::BitmapTest(entry + 1, sector)) return false;
  bam::BitmapSet(entry + 1, sector, false);
  --entry[0];
  return true;
}

bool AllocNextFree(Block& bam, int maxTrack, std::uint16_t track40Format, std::int16_t& track,
                   std::int16_t& sector) {
  const bool extended = maxTrack == 40 && track40Format != kNoExtension;
  const bam::AllocationRules rules{
      extended ? 40 : 35,
      [](int t) {
        if (t < kDirTrack) return t - 1 == 0 ? kDirTrack + 1 : t - 1;
        return t + 1 == kDirTrack ? kDirTrack + 1 : t + 1;
      },
      [&](int t) {
        const int offset = EntryOffset(t, track40Format);
        return offset < 0 ? 0 : int{bam[static_cast<std::size_t>(offset)]};
      },
      [](int t) { return geometry::Sectors1541(t); },
      Step,
      [&](int t, int s) { return IsFree(bam, t, s, track40Format); },
      [&](int t, int s) { Allocate(bam, t, s, track40Format); },
  };
  return bam::AllocateNext(rules, track, sector);
}

std::uint16_t DetectTrack40(const Block& bam, std::uint16_t flags) {
  const TableCheck speedDos = CheckTable(bam, kSpeedDosTable);
  const TableCheck dolphin = CheckTable(bam, kDolphinTable);
  if (speedDos.sum > 0 && dolphin.sum == 0) return kSpeedDos;
  if (speedDos.sum == 0 && dolphin.sum > 0) return kDolphin;
  if (speedDos.bits == 0 && dolphin.bits == 0) {
    if (flags & 0x10) return kSpeedDos;
    if (flags & 0x20) return kDolphin;
  }
  return kNoExtension;
}

void Init(Block& bam, std::uint16_t flags) {
  auto setEntry = [&](int offset, int count, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    auto o = static_cast<std::size_t>(offset);
    bam[o] = static_cast<std::uint8_t>(count);
    bam[o + 1] = b1;
    bam[o + 2] = b2;
    bam[o + 3] = b3;
  };
  for (int t = 1; t <= 35; ++t) {
    const int sectors = geometry::Sectors1541(t);
    if (t == kDirTrack) {
      setEntry(4 * t, 17, 0xFC, 0xFF, 0x07);  // sectors 0 and 1 hold the BAM and directory
    } else {
      const auto third = static_cast<std::uint8_t>((1u << (sectors - 16)) - 1);
      setEntry(4 * t, sectors, 0xFF, 0xFF, third);
    }
  }
  if (flags & 0x40) {
    const int table = (flags & 0x10) ? kSpeedDosTable : kDolphinTable;
    for (int i = 0; i < 5; ++i) setEntry(table + 4 * i, 17, 0xFF, 0xFF, 0x01);
  }
}

std::int32_t BlocksFree(const Block& bam, int maxTrack, std::uint16_t track40Format) {
  std::int32_t free = 0;
  for (int t = 1; t <= 35; ++t) {
    if (t != kDirTrack) free += bam[static_cast<std::size_t>(4 * t)];
  }
  if (maxTrack == 40) {
    const int table = track40Format == kSpeedDos ? kSpeedDosTable : kDolphinTable;
    for (int i = 0; i < 5; ++i) free += bam[static_cast<std::size_t>(table + 4 * i)];
  }
  return free;
}

}  // namespace bam1541
