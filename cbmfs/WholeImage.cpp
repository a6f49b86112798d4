/*
 * Whole-image operations. ReadImage copies the readable blocks of an image, in the device's
 * NextBlock order, into a block list. WriteImage writes such a list to a host file, optionally
 * followed by one status byte per block. WipeImage overwrites an image's free blocks and the
 * unused tail of each chain's last block.
 */
#include "cbmfs/WholeImage.h"

#include <algorithm>

#include "platform/Status.h"
#include "cbmfs/Session.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {
constexpr int kTitleDisk = 1130;
constexpr int kLineReading = 1122;
constexpr int kLineWriting = 1220;
constexpr int kLineWiping = 1221;
}  // namespace

TBlockList ReadImage(const std::string& path) {
  MediumSession session(ImageMedium(path), true, status::CannotOpen);
  if (!session.Ok()) return nullptr;
  TFloppy1541& device = session.Device();
  ProgressScope progress(true, ProgressKind::ImageRead, device.MaxTrack,
                         ProgressText{"", kTitleDisk, 0}, kLineReading);
  BlockListBuilder disk;
  std::int16_t t = 1, s = 0;
  if (device.MaxTrack > 0) {
    do {
      progress.Update(t, s, 0);
      TBlockBuf block;
      // Reading stops at the first failure, so the list ends there and later blocks are not read.
      if (!device.GetBlock(t, s, block)) break;  // a block that failed is not part of the list
      TBlockBuf& node = disk.Append();
      node.Count = block.Count;
      node.Status = block.Status;
      node.Data = block.Data;
    } while (device.NextBlock(t, s));
  }
  return disk.Take();
}

bool WriteImage(const std::string& path, const TBlockBuf* disk, bool includeErrors) {
  std::string bytes;
  std::string errors;
  ProgressScope progress(true, ProgressKind::ImageWrite, 40, ProgressText{"", kTitleDisk, 0},
                         kLineWriting);
  int n = 0;
  for (const TBlockBuf* b = disk; b != nullptr; b = b->Next.get(), ++n) {
    // Only Count bytes of each block are written, clamped to 0..256. For example, 683 full blocks
    // give 174848 bytes, or 175531 with the status bytes added.
    const auto count = static_cast<std::size_t>(std::clamp<int>(b->Count, 0, 256));
    bytes.append(reinterpret_cast<const char*>(b->Data.data()), count);
    errors += static_cast<char>(b->Status);
    progress.Update(n, 0, 0);
  }
  if (includeErrors) bytes += errors;
  const int err = platform::WriteWholeFile(path, bytes);
  if (err == platform::dos::Ok) return true;
  const bool protectedDisk = err == platform::dos::WriteProtected ||
                             err == platform::dos::OpenWriteProtected ||
                             err == platform::dos::AccessDenied;
  // Write protection and denied access become WriteProtected; any other failure becomes
  // WriteError.
  SetStatus(protectedDisk ? status::WriteProtected : status::WriteError);
  return false;
}

bool WipeImage(const std::string& path, std::uint16_t flags) {
  MediumSession session(ImageMedium(path, flags), false, status::WriteError);
  if (!session.Ok()) return false;
  TFloppy1541& device = session.Device();
  if (!device.ReadBAM()) return false;
  ProgressScope progress(true, ProgressKind::TrackMap, device.MaxTrack,
                         ProgressText{"wiping", 0, 0}, kLineWiping);
  std::int16_t t = 1, s = 0;
  do {
    TBlockBuf block;
    // Whether the block is free is taken from the BAM loaded above, before the block is read.
    const bool free = device.IsBlockFree(t, s);
    if (!device.GetBlock(t, s, block)) {
      if (!free) {
        SetStatusIfClear(status::BadBlock);
        return false;
      }
      // Filling with 0xFF makes the block differ from the zeros set below, so it is always
      // written.
      SetStatus(status::Ok);  // a free block that cannot be read is written over all the same
      block.Data.fill(0xFF);
    }
    const auto before = block.Data;
    if (free) {
      block.Data.fill(0);
      block.Count = 256;
      progress.Update(t, s, 0);
    } else {
      // In a chain's last block (link track 0), Data[1] is the last used byte. With 0x40, bytes
      // 0x41..0xFF are zeroed; with 0xFF the block is full and nothing changes.
      if (block.Data[0] == 0 && block.Data[1] != 0xFF) {
        std::fill(block.Data.begin() + block.Data[1] + 1, block.Data.end(), 0);
      }
      progress.Update(t, s, 2);
    }
    // Only blocks that change are written: a failing disk then has fewer chances to fail.
    if (block.Data != before && !device.PutBlock(t, s, block)) {
      SetStatusIfClear(status::WriteError);
      return false;
    }
  } while (device.NextBlock(t, s));
  return true;
}
