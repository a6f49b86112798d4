#include "sim/dos/Bam.h"

#include <cstdlib>

namespace sim::dos {

namespace {
std::vector<TrackSector> MapBlocks(const DiskLayout& l) {
  switch (l.layout) {
    case Layout::D71: return {{18, 0}, {53, 0}};
    case Layout::D81: return {{40, 1}, {40, 2}};
    default: return {{18, 0}};
  }
}
}  // namespace

std::uint8_t Bam::Load(DiskImage& disk) {
  blocks_.clear();
  for (TrackSector ts : MapBlocks(layout_)) {
    Block b{};
    const std::uint8_t code = disk.Read(ts.track, ts.sector, b);
    if (code != job::Ok) {
      blocks_.clear();
      return code;
    }
    blocks_.emplace_back(ts, b);
  }
  return job::Ok;
}

std::uint8_t Bam::Save(DiskImage& disk) {
  for (const auto& [ts, b] : blocks_) {
    const std::uint8_t code = disk.Write(ts.track, ts.sector, b);
    if (code != job::Ok) return code;
  }
  return job::Ok;
}

Block* Bam::BlockAt(int track, int sector) {
  for (auto& [ts, b] : blocks_) {
    if (ts.track == track && ts.sector == sector) return &b;
  }
  return nullptr;
}

std::optional<Bam::Entry> Bam::EntryOf(int track) const {
  if (track < 1 || track > layout_.tracks || blocks_.empty()) return std::nullopt;
  auto& first = blocks_[0].second;
  switch (layout_.layout) {
    case Layout::D81: {
      auto& b = track <= 40 ? first : blocks_[1].second;
      const int i = (track - 1) % 40;
      return Entry{&b[static_cast<std::size_t>(0x10 + 6 * i)],
                   &b[static_cast<std::size_t>(0x11 + 6 * i)]};
    }
    case Layout::D71:
      if (track > 35) {
        return Entry{&first[static_cast<std::size_t>(0xDD + track - 36)],
                     &blocks_[1].second[static_cast<std::size_t>(3 * (track - 36))]};
      }
      [[fallthrough]];
    default:
      return Entry{&first[static_cast<std::size_t>(4 * track)],
                   &first[static_cast<std::size_t>(4 * track + 1)]};
  }
}

void Bam::BuildEmpty() {
  blocks_.clear();
  for (TrackSector ts : MapBlocks(layout_)) blocks_.emplace_back(ts, Block{});
  auto& first = blocks_[0].second;
  if (layout_.layout == Layout::D81) {
    for (auto& [ts, b] : blocks_) {
      b[0] = ts.sector == 1 ? 40 : 0;
      b[1] = ts.sector == 1 ? 2 : 0xFF;
      b[2] = 'D';
      b[3] = 0xBB;
      b[6] = 0xC0;
    }
  } else {
    first[0] = static_cast<std::uint8_t>(layout_.firstDir.track);
    first[1] = static_cast<std::uint8_t>(layout_.firstDir.sector);
    first[2] = static_cast<std::uint8_t>(layout_.dosVersion);
    if (layout_.layout == Layout::D71) first[3] = 0x80;
  }
  MarkAllFree();
  Allocate(layout_.header.track, layout_.header.sector);
  for (TrackSector ts : MapBlocks(layout_)) Allocate(ts.track, ts.sector);
  Allocate(layout_.firstDir.track, layout_.firstDir.sector);
  if (layout_.layout == Layout::D71) {
    // The rest of the second side's directory track is not used for files.
    for (int s = 0; s < layout_.Sectors(53); ++s) Allocate(53, s);
  }
}

void Bam::MarkAllFree() {
  for (int t = 1; t <= layout_.tracks; ++t) {
    for (int s = 0; s < layout_.Sectors(t); ++s) Free(t, s);
  }
}

bool Bam::IsFree(int track, int sector) const {
  auto e = EntryOf(track);
  if (!e || !layout_.Valid(track, sector)) return false;
  return (e->bits[sector / 8] >> (sector % 8)) & 1;
}

bool Bam::Allocate(int track, int sector) {
  if (!IsFree(track, sector)) return false;
  auto e = EntryOf(track);
  e->bits[sector / 8] = static_cast<std::uint8_t>(e->bits[sector / 8] & ~(1u << (sector % 8)));
  --*e->count;
  return true;
}

void Bam::Free(int track, int sector) {
  auto e = EntryOf(track);
  if (!e || !layout_.Valid(track, sector) || IsFree(track, sector)) return;
  e->bits[sector / 8] = static_cast<std::uint8_t>(e->bits[sector / 8] | (1u << (sector % 8)));
  ++*e->count;
}

int Bam::FreeBlocks() const {
  int free = 0;
  for (int t = 1; t <= layout_.tracks; ++t) {
    if (t == layout_.dirTrack) continue;
    if (layout_.layout == Layout::D71 && t == 53) continue;
    if (auto e = EntryOf(t)) free += *e->count;
  }
  return free;
}

std::vector<int> Bam::TrackOrder() const {
  std::vector<int> order;
  for (int d = 1; d < layout_.tracks; ++d) {
    for (int t : {layout_.dirTrack - d, layout_.dirTrack + d}) {
      if (t >= 1 && t <= layout_.tracks && !(layout_.layout == Layout::D71 && t == 53)) {
        order.push_back(t);
      }
    }
  }
  return order;
}

std::optional<TrackSector> Bam::FreeOnTrack(int track, int startSector) const {
  const int n = layout_.Sectors(track);
  if (n == 0) return std::nullopt;
  for (int i = 0; i < n; ++i) {
    const int s = (startSector + i) % n;
    if (IsFree(track, s)) return TrackSector{static_cast<std::uint8_t>(track), static_cast<std::uint8_t>(s)};
  }
  return std::nullopt;
}

std::optional<TrackSector> Bam::FirstFileBlock() const {
  for (int t : TrackOrder()) {
    if (auto ts = FreeOnTrack(t, 0)) return ts;
  }
  return std::nullopt;
}

std::optional<TrackSector> Bam::NextFileBlock(TrackSector after) const {
  // Stay on the track, one interleave further; then move away from the directory track,
  // and only then try the other half of the disk.
  const int n = layout_.Sectors(after.track);
  if (n > 0) {
    if (auto ts = FreeOnTrack(after.track, (after.sector + layout_.fileInterleave) % n)) return ts;
  }
  const int dir = layout_.dirTrack;
  const int step = after.track < dir ? -1 : 1;
  for (int t = after.track + step; t >= 1 && t <= layout_.tracks; t += step) {
    if (t == dir || (layout_.layout == Layout::D71 && t == 53)) continue;
    if (auto ts = FreeOnTrack(t, 0)) return ts;
  }
  return FirstFileBlock();
}

std::optional<TrackSector> Bam::NextDirBlock(TrackSector after) const {
  const int n = layout_.Sectors(layout_.dirTrack);
  return FreeOnTrack(layout_.dirTrack, (after.sector + layout_.dirInterleave) % n);
}

std::optional<TrackSector> Bam::FreeFrom(TrackSector from) const {
  for (int t = from.track; t <= layout_.tracks; ++t) {
    if (t == layout_.dirTrack) continue;
    for (int s = t == from.track ? from.sector : 0; s < layout_.Sectors(t); ++s) {
      if (IsFree(t, s)) return TrackSector{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(s)};
    }
  }
  return std::nullopt;
}

}  // namespace sim::dos
