// The disk in a virtual drive: an image file (D64 with 35 or 40 tracks, D71, D81, each with or
// without a byte of error information per block). Blocks are read and written in place.
// The error byte of a block reproduces what the drive's controller reported when the image
// was made: reading such a block fails as it did on the original disk. A file without write
// permission is a write-protected disk.
//
// Results are the controller's job codes: 1 = ok, 2..11 and 15 as on a 1541 (the DOS turns
// them into its error numbers).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/HostFile.h"
#include "sim/dos/DiskLayout.h"

namespace sim::dos {

using Block = std::array<std::uint8_t, 256>;

namespace job {
constexpr std::uint8_t Ok = 1;
constexpr std::uint8_t HeaderNotFound = 2;
constexpr std::uint8_t NoSync = 3;
constexpr std::uint8_t WriteProtect = 8;
constexpr std::uint8_t NotReady = 15;
}  // namespace job

class DiskImage {
 public:
  // Opens `path`; false when it is missing or its size is no image we know.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }

  Layout ImageLayout() const { return layout_; }
  int Tracks() const { return tracks_; }  // tracks held by the file (35 or 40 for D64)
  bool WriteProtected() const { return writeProtected_; }
  bool HasErrorBytes() const { return errorBytes_; }

  std::uint8_t Read(int track, int sector, Block& data);
  std::uint8_t Write(int track, int sector, const Block& data);
  // After a format every block reads cleanly again.
  void ClearErrors();

 private:
  int Index(int track, int sector) const;
  std::uint8_t ErrorByte(int index);

  platform::HostFile file_;
  Layout layout_ = Layout::D64;
  int tracks_ = 35;
  int blocks_ = 0;
  bool errorBytes_ = false;
  bool writeProtected_ = false;
};

// The size in bytes of an image file of this layout.
std::int64_t ImageSize(Layout layout, int tracks, bool errorBytes);

}  // namespace sim::dos
