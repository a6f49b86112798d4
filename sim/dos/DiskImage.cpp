#include "sim/dos/DiskImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "sim/disk/G64.h"

namespace sim::dos {

namespace {

struct KnownSize {
  Layout layout;
  int tracks;
};

int BlocksOf(Layout layout, int tracks) {
  if (layout == Layout::D81) return 3200;
  if (layout == Layout::D71) return 1366;
  int blocks = 0;
  for (int t = 1; t <= tracks; ++t) blocks += ZoneSectors(t);
  return blocks;
}

constexpr KnownSize kSizes[] = {{Layout::D64, 35}, {Layout::D64, 40}, {Layout::D71, 70},
                                {Layout::D81, 80}};

// The track of one side (1..42) that holds logical track `track`, and that side.
int SideOf(Layout layout, int track) { return layout == Layout::D71 && track > 35 ? 1 : 0; }
int SideTrack(Layout layout, int track) { return SideOf(layout, track) == 1 ? track - 35 : track; }

}  // namespace

std::int64_t ImageSize(Layout layout, int tracks, bool errorBytes) {
  const int blocks = BlocksOf(layout, tracks);
  return static_cast<std::int64_t>(blocks) * (errorBytes ? 257 : 256);
}

bool DiskImage::Open(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Judged by the permission bits, not by whether an open for writing succeeds, so that
  // a read-only image is write-protected for every user alike.
  writeProtected_ = (st.st_mode & S_IWUSR) == 0;
  const auto mode = writeProtected_ ? platform::OpenMode::ReadOnly : platform::OpenMode::ReadWrite;
  if (file_.Open(path, mode) != 0) {
    if (writeProtected_ || file_.Open(path, platform::OpenMode::ReadOnly) != 0) return false;
    writeProtected_ = true;
  }
  char signature[8] = {};
  if (st.st_size >= 8 && file_.Seek(0) == 0 && file_.Read(signature, 8) == 0 &&
      std::memcmp(signature, "GCR-1541", 8) == 0) {
    std::string reason;
    if (OpenG64(path, reason)) return true;
    if (why) *why = reason;
  } else if (OpenBlocks(path, st.st_size)) {
    return true;
  }
  file_.Close();
  return false;
}

bool DiskImage::OpenBlocks(const std::string&, std::int64_t size) {
  bool known = false;
  for (const KnownSize& k : kSizes) {
    for (bool errors : {false, true}) {
      if (ImageSize(k.layout, k.tracks, errors) == size) {
        layout_ = k.layout;
        tracks_ = k.tracks;
        errorBytes_ = errors;
        known = true;
      }
    }
  }
  if (!known) return false;
  blocks_ = BlocksOf(layout_, tracks_);
  rendered_.assign(static_cast<std::size_t>(tracks_) + 1, false);
  if (IsGcr()) {
    // The ID the format recorded in every header is the one of the header block.
    std::uint8_t id[2] = {};
    if (file_.Seek(static_cast<std::int64_t>(Index(18, 0)) * 256 + 0xA2) == 0 && file_.Read(id, 2) == 0) {
      id_ = {id[0], id[1]};
    }
  }
  return true;
}

bool DiskImage::OpenG64(const std::string& path, std::string& why) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != 0) {
    why = "cannot read";
    return false;
  }
  if (!disk::ParseG64(bytes, sides_[0], why)) return false;
  g64_ = true;
  layout_ = Layout::D64;
  tracks_ = sides_[0].At(36).Empty() ? 35 : 40;
  blocks_ = BlocksOf(layout_, tracks_);
  g64Slots_.assign(disk::Surface::kHalfTracks, 0);
  for (int h = 0; h < disk::Surface::kHalfTracks; ++h) {
    std::size_t offset = 0, slot = 0;
    if (disk::G64TrackSlot(bytes, h, offset, slot)) {
      g64Slots_[static_cast<std::size_t>(h)] = offset;
      g64SlotSize_ = slot;
    }
  }
  disk::HeaderIdOf(sides_[0].At(18), id_);
  return true;
}

int DiskImage::Index(int track, int sector) const {
  const DiskLayout& l = LayoutOf(layout_);
  if (track < 1 || track > tracks_ || sector < 0) return -1;
  if (layout_ == Layout::D64) {
    if (sector >= ZoneSectors(track)) return -1;
    int index = sector;
    for (int t = 1; t < track; ++t) index += ZoneSectors(t);
    return index;
  }
  if (!l.Valid(track, sector)) return -1;
  return l.BlockIndex(track, sector);
}

std::uint8_t DiskImage::ErrorByte(int index) {
  if (!errorBytes_) return job::Ok;
  std::uint8_t code = 0;
  if (file_.Seek(static_cast<std::int64_t>(blocks_) * 256 + index) != 0 ||
      file_.Read(&code, 1) != 0) {
    return job::NoSync;
  }
  // 0 is "no information"; values the controller never reports count as good blocks.
  if (code == 0 || code == 1) return job::Ok;
  if ((code >= 2 && code <= 11) || code == 15 || code == 16) return code;
  return job::Ok;
}

bool DiskImage::SetErrorByte(int index, std::uint8_t code) {
  if (!errorBytes_) {
    if (code == job::Ok) return true;
    // The first block that does not read cleanly: the file gains its table, all good.
    const std::string ones(static_cast<std::size_t>(blocks_), '\x01');
    if (file_.Seek(static_cast<std::int64_t>(blocks_) * 256) != 0 || file_.Write(ones.data(), ones.size()) != 0) {
      return false;
    }
    errorBytes_ = true;
  }
  return file_.Seek(static_cast<std::int64_t>(blocks_) * 256 + index) == 0 && file_.Write(&code, 1) == 0;
}

void DiskImage::Render(int track) {
  const std::size_t t = static_cast<std::size_t>(track);
  if (g64_ || !IsGcr() || t >= rendered_.size() || rendered_[t]) return;
  rendered_[t] = true;
  const int sectors = ZoneSectors(SideTrack(layout_, track));
  const int first = Index(track, 0);
  std::string blocks(static_cast<std::size_t>(sectors) * 256, '\0');
  std::string codes(static_cast<std::size_t>(sectors), '\x01');
  if (file_.Seek(static_cast<std::int64_t>(first) * 256) == 0) file_.Read(blocks.data(), blocks.size());
  for (int s = 0; s < sectors; ++s) codes[static_cast<std::size_t>(s)] = static_cast<char>(ErrorByte(first + s));
  disk::Surface& side = sides_[static_cast<std::size_t>(SideOf(layout_, track))];
  side.At(SideTrack(layout_, track)) =
      disk::FormatTrack(SideTrack(layout_, track), track, id_,
                        reinterpret_cast<const std::uint8_t*>(blocks.data()),
                        reinterpret_cast<const std::uint8_t*>(codes.data()));
}

disk::Track* DiskImage::TrackOf(int track) {
  if (!IsGcr() || track < 1 || track > tracks_) return nullptr;
  Render(track);
  return &sides_[static_cast<std::size_t>(SideOf(layout_, track))].At(SideTrack(layout_, track));
}

disk::Track* DiskImage::HalfTrackOf(int side, int halfTrack) {
  if (!IsGcr() || halfTrack < 0 || halfTrack >= disk::Surface::kHalfTracks || side < 0 || side > 1) {
    return nullptr;
  }
  const int track = halfTrack / 2 + 1;
  if (halfTrack % 2 == 0) {
    if (side == 0 && track <= std::min(tracks_, layout_ == Layout::D71 ? 35 : 42)) Render(track);
    if (side == 1 && layout_ == Layout::D71 && track <= 35) Render(track + 35);
  }
  return &sides_[static_cast<std::size_t>(side)].HalfTrack(halfTrack);
}

std::uint8_t DiskImage::Read(int track, int sector, Block& data) {
  const int index = Index(track, sector);
  if (index < 0 || !file_.IsOpen()) return job::HeaderNotFound;
  if (!IsGcr()) {
    const std::uint8_t code = ErrorByte(index);
    // A checksum error still delivers the (damaged) data; the other faults deliver none.
    if (code != job::Ok && code != 5) return code;
    if (file_.Seek(static_cast<std::int64_t>(index) * 256) != 0 ||
        file_.Read(data.data(), data.size()) != 0) {
      return job::NoSync;
    }
    return code;
  }
  Block read{};
  const disk::Access a = disk::ReadSector(*TrackOf(track), track, sector, id_, 0, read.data());
  if (a.code == job::Ok || a.code == disk::job::DataChecksum) data = read;
  return a.code;
}

std::uint8_t DiskImage::Write(int track, int sector, const Block& data) {
  const int index = Index(track, sector);
  if (index < 0 || !file_.IsOpen()) return job::HeaderNotFound;
  if (writeProtected_) return job::WriteProtect;
  if (!IsGcr()) {
    const std::uint8_t code = ErrorByte(index);
    // Writing needs the block's header; a fault there stops the write. A fresh data block
    // cures the faults that were in the old one.
    if (code == 2 || code == 3 || code == 9 || code == 11 || code == 15) return code;
    if (file_.Seek(static_cast<std::int64_t>(index) * 256) != 0 ||
        file_.Write(data.data(), data.size()) != 0) {
      return job::NoSync;
    }
    if (code != job::Ok && !SetErrorByte(index, job::Ok)) return job::NoSync;
    return job::Ok;
  }
  disk::Track& t = *TrackOf(track);
  disk::Track before = t;
  disk::Access a = disk::WriteSector(t, track, sector, id_, 0, data.data());
  if (a.code != job::Ok) return a.code;
  Block back{};
  a = disk::ReadSector(t, track, sector, id_, 0, back.data());
  const bool stored = g64_ ? StoreG64Track(2 * (track - 1)) : Store(track, sector, a, back);
  if (!stored) {
    // The file did not take it: the track goes back to what the file holds, and the
    // write failed.
    t = std::move(before);
    return job::NoSync;
  }
  return a.code == job::Ok && back == data ? job::Ok : std::uint8_t{7};
}

// The block as the surface now gives it reaches the file of blocks.
bool DiskImage::Store(int track, int sector, const disk::Access& a, const Block& data) {
  if (g64_) return true;
  const int index = Index(track, sector);
  if (a.hasData && (file_.Seek(static_cast<std::int64_t>(index) * 256) != 0 ||
                    file_.Write(data.data(), data.size()) != 0)) {
    return false;
  }
  return SetErrorByte(index, a.code);
}

bool DiskImage::StoreG64Track(int halfTrack) {
  const std::size_t offset = g64Slots_[static_cast<std::size_t>(halfTrack)];
  const std::string& bytes = sides_[0].HalfTrack(halfTrack).Bytes();
  if (offset == 0 || bytes.size() > g64SlotSize_) return true;  // no slot for it: stays in memory
  std::string record(2, '\0');
  record[0] = static_cast<char>(bytes.size() & 0xFF);
  record[1] = static_cast<char>(bytes.size() >> 8);
  record += bytes;
  return file_.Seek(static_cast<std::int64_t>(offset)) == 0 && file_.Write(record.data(), record.size()) == 0;
}

void DiskImage::AdoptRecordedId(const disk::Track& t, int track, int sectors) {
  for (int s = 0; s < sectors; ++s) {
    Block data{};
    if (disk::ReadSector(t, track, s, id_, 0, data.data()).code != disk::job::IdMismatch) return;
  }
  disk::HeaderIdOf(t, id_);
}

void DiskImage::HalfTrackWritten(int side, int halfTrack) {
  if (writeProtected_ || !IsGcr()) return;
  if (halfTrack % 2 == 0 && side == 0) {
    const int track = halfTrack / 2 + 1;
    AdoptRecordedId(sides_[0].HalfTrack(halfTrack), track, ZoneSectors(track));
  }
  if (g64_) {
    if (side == 0) StoreG64Track(halfTrack);
    return;
  }
  if (halfTrack % 2 != 0) return;  // between tracks: nothing a block image holds
  const int sideTrack = halfTrack / 2 + 1;
  if (side == 1 && (layout_ != Layout::D71 || sideTrack > 35)) return;
  const int track = side == 1 ? sideTrack + 35 : sideTrack;
  if (track > tracks_ || (layout_ == Layout::D71 && side == 0 && track > 35)) return;
  disk::Track& t = sides_[static_cast<std::size_t>(side)].HalfTrack(halfTrack);
  for (int s = 0; s < ZoneSectors(sideTrack); ++s) {
    Block data{};
    const disk::Access a = disk::ReadSector(t, track, s, id_, 0, data.data());
    Store(track, s, a, data);
  }
}

bool DiskImage::Format(const std::string& id, int tracks) {
  if (writeProtected_) return false;
  bool stored = true;
  tracks = std::min(tracks, tracks_);
  if (IsGcr()) {
    id_ = {static_cast<std::uint8_t>(id.size() > 0 ? id[0] : 0xA0),
           static_cast<std::uint8_t>(id.size() > 1 ? id[1] : 0xA0)};
    for (int t = 1; t <= tracks; ++t) {
      const int sectors = ZoneSectors(SideTrack(layout_, t));
      const std::string zeros(static_cast<std::size_t>(sectors) * 256, '\0');
      disk::Surface& side = sides_[static_cast<std::size_t>(SideOf(layout_, t))];
      side.At(SideTrack(layout_, t)) = disk::FormatTrack(
          SideTrack(layout_, t), t, id_, reinterpret_cast<const std::uint8_t*>(zeros.data()), nullptr);
      if (t < static_cast<int>(rendered_.size())) rendered_[static_cast<std::size_t>(t)] = true;
      if (g64_) stored = StoreG64Track(2 * (t - 1)) && stored;
    }
  }
  if (g64_) return stored;
  const int blocks = Index(tracks, 0) + (IsGcr() ? ZoneSectors(SideTrack(layout_, tracks)) : 40);
  const std::string zeros(256, '\0');
  for (int b = 0; b < blocks && stored; ++b) {
    stored = file_.Seek(static_cast<std::int64_t>(b) * 256) == 0 && file_.Write(zeros.data(), zeros.size()) == 0;
  }
  if (errorBytes_ && stored) {
    const std::string ones(static_cast<std::size_t>(blocks), '\x01');
    stored = file_.Seek(static_cast<std::int64_t>(blocks_) * 256) == 0 && file_.Write(ones.data(), ones.size()) == 0;
  }
  if (!stored) rendered_.assign(rendered_.size(), false);  // the tracks follow the file again
  return stored;
}

}  // namespace sim::dos
