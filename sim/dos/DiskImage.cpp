#include "sim/dos/DiskImage.h"

#include <sys/stat.h>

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

}  // namespace

std::int64_t ImageSize(Layout layout, int tracks, bool errorBytes) {
  const int blocks = BlocksOf(layout, tracks);
  return static_cast<std::int64_t>(blocks) * (errorBytes ? 257 : 256);
}

bool DiskImage::Open(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  bool known = false;
  for (const KnownSize& k : kSizes) {
    for (bool errors : {false, true}) {
      if (ImageSize(k.layout, k.tracks, errors) == st.st_size) {
        layout_ = k.layout;
        tracks_ = k.tracks;
        errorBytes_ = errors;
        known = true;
      }
    }
  }
  if (!known) return false;
  blocks_ = BlocksOf(layout_, tracks_);
  // Judged by the permission bits, not by whether an open for writing succeeds, so that
  // a read-only image is write-protected for every user alike.
  writeProtected_ = (st.st_mode & S_IWUSR) == 0;
  const auto mode = writeProtected_ ? platform::OpenMode::ReadOnly : platform::OpenMode::ReadWrite;
  if (file_.Open(path, mode) != 0) {
    if (writeProtected_ || file_.Open(path, platform::OpenMode::ReadOnly) != 0) return false;
    writeProtected_ = true;
  }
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

std::uint8_t DiskImage::Read(int track, int sector, Block& data) {
  const int index = Index(track, sector);
  if (index < 0 || !file_.IsOpen()) return job::HeaderNotFound;
  const std::uint8_t code = ErrorByte(index);
  // A checksum error still delivers the (damaged) data; the other faults deliver none.
  if (code != job::Ok && code != 5) return code;
  if (file_.Seek(static_cast<std::int64_t>(index) * 256) != 0 ||
      file_.Read(data.data(), data.size()) != 0) {
    return job::NoSync;
  }
  return code;
}

std::uint8_t DiskImage::Write(int track, int sector, const Block& data) {
  const int index = Index(track, sector);
  if (index < 0 || !file_.IsOpen()) return job::HeaderNotFound;
  if (writeProtected_) return job::WriteProtect;
  const std::uint8_t code = ErrorByte(index);
  // Writing needs the block's header; a fault there stops the write. A fresh data block
  // cures the faults that were in the old one.
  if (code == 2 || code == 3 || code == 9 || code == 11 || code == 15) return code;
  if (file_.Seek(static_cast<std::int64_t>(index) * 256) != 0 ||
      file_.Write(data.data(), data.size()) != 0) {
    return job::NoSync;
  }
  if (code != job::Ok) {
    const std::uint8_t ok = job::Ok;
    if (file_.Seek(static_cast<std::int64_t>(blocks_) * 256 + index) == 0) file_.Write(&ok, 1);
  }
  return job::Ok;
}

void DiskImage::ClearErrors() {
  if (!errorBytes_ || writeProtected_) return;
  std::string ones(static_cast<std::size_t>(blocks_), '\x01');
  if (file_.Seek(static_cast<std::int64_t>(blocks_) * 256) == 0) file_.Write(ones.data(), ones.size());
}

}  // namespace sim::dos
