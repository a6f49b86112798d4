// A D64 image file as a block device: the blocks of one 1541 disk in track-and-sector
// order, optionally followed by one error byte per block. The variant (35 or 40 tracks,
// with or without error bytes) is decided by the file size alone; a file of any other size
// opens but has no reachable block. Blocks are read and written in place; the file never
// grows.
#pragma once

#include <cstdint>
#include <string>

#include "media/Floppy1541.h"
#include "platform/HostFile.h"

class TD64Image : public TFloppy1541 {
 public:
  // Opens the image for reading only when `readOnly` is 1; failures leave DriveType 0 and
  // the reason in the status byte (100 write access refused, 105 anything else).
  TD64Image(const std::string& path, std::uint16_t flags, std::uint8_t readOnly);
  ~TD64Image() override;

  void Done() override;
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override;
  void DetectTrack40() override;

  platform::HostFile ImageFile;
  std::uint32_t ErrorInfoOffset = 0;
  std::uint8_t ReadOnly = 0;

 private:
  std::int64_t BlockOffset(int track, int sector) const;
  std::int64_t ErrorByteOffset(int track, int sector) const;
  std::uint8_t sizeTracks_ = 0;  // tracks the file's size holds
};

// The label the image panels show for an image file of this size.
std::string D64VariantLabel(std::int64_t fileSize);
