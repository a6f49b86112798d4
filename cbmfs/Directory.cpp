#include "cbmfs/Directory.h"

#include <algorithm>
#include <array>

#include "platform/Status.h"
#include "media/bam/Bam1541.h"
#include "media/bam/Bam1581.h"
#include "media/OpenMedium.h"
#include "media/OperationUI.h"
#include "platform/Critical.h"

namespace {

constexpr int kTitleReadingDirectory = 1128;
constexpr int kLineReadingDirectory = 1122;

// Bytes from `from` up to the first 0xA0 fill byte, at most `length` of them.
std::string FieldUpToFill(const bam::Block& block, std::size_t from, std::size_t length) {
  std::string text;
  for (std::size_t i = from; i < from + length && block[i] != 0xA0; ++i) {
    text += static_cast<char>(block[i]);
  }
  return text;
}

// The five bytes of ID and DOS type as a drive's listing shows them ("00 2A"): whatever the
// disk holds there ("-REM-", "2006 "), with the 0xA0 fill shown as the blank it looks like.
std::string IdField(const bam::Block& block, std::size_t from) {
  std::string id(reinterpret_cast<const char*>(block.data() + from), 5);
  std::replace(id.begin(), id.end(), '\xA0', ' ');
  return id;
}

// Free blocks, name and ID of a 1581 from its header and bitmap blocks; the chain then
// starts at 40/3.
void ReadHeader1581(TFloppy1541& device, TDirectory& dir, std::array<bool, 40>& visited) {
  TBlockBuf header, bitmap1, bitmap2;
  visited[1] = visited[2] = visited[0] = true;
  device.GetBlock(40, 1, bitmap1);
  device.GetBlock(40, 2, bitmap2);
  device.GetBlock(40, 0, header);
  dir.BlocksFree = bam1581::BlocksFree(bitmap1.Data, bitmap2.Data);
  dir.Header = FieldUpToFill(header.Data, 0x04, 0x12);
  dir.DiskId = IdField(header.Data, 0x16);
}

// Free blocks, name and ID from a loaded 1541-form BAM.
void ReadHeader1541(const TFloppy1541& device, TDirectory& dir) {
  const bam::Block& bam = device.BAM->Data;
  dir.BlocksFree = bam1541::BlocksFree(bam, device.MaxTrack, device.Track40Format);
  if (device.DriveType == 1571 && bam[0x03] != 0) {
    for (std::size_t i = 0xDD; i <= 0xFF; ++i) {
      if (i != 0xEE) dir.BlocksFree += bam[i];  // 0xEE counts track 53, the second BAM
    }
  }
  dir.Header = FieldUpToFill(bam, 0x90, 16);
  dir.DiskId = IdField(bam, 0xA2);
}

}  // namespace

std::unique_ptr<TDirectory> ReadDirectory(const MediumRef& medium) {
  platform::TransferCritical critical;
  auto device = OpenMedium(medium, 1);
  if (!device) {
    SetStatusIfClear(status::CannotOpenMedium);
    return nullptr;
  }
  ProgressScope progress(medium.IsDrive(), ProgressKind::Directory, device->MaxTrack,
                         ProgressText{"", kTitleReadingDirectory, 0}, kLineReadingDirectory);
  auto dir = std::make_unique<TDirectory>(sortmode::MediumOrder);
  std::array<bool, 40> visited{};
  int track = device->DirTrack;
  int sector = 1;
  if (device->DriveType == 1581) {
    ReadHeader1581(*device, *dir, visited);
    sector = 3;
  } else {
    visited[0] = true;
    if (!device->ReadBAM()) {
      const std::uint8_t kept = GetStatus();
      CloseMedium(device);
      SetStatus(kept);
      return dir;
    }
    ReadHeader1541(*device, *dir);
  }

  while (true) {
    std::size_t index = static_cast<std::size_t>(sector) + (track == 53 ? 20u : 0u);
    if (index >= visited.size() || visited[index]) break;
    visited[index] = true;
    TBlockBuf block;
    if (!device->GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                          block)) {
      break;
    }
    for (std::uint16_t slot = 0; slot < 8; ++slot) {
      progress.Step();
      auto entry = EntryFromDirSlot(&block.Data[slot * 32u], static_cast<std::uint8_t>(track),
                                    static_cast<std::uint8_t>(sector), slot);
      if (entry) dir->Entries.Insert(std::move(entry));
    }
    track = block.Data[0];
    sector = block.Data[1];
    if (track == 0 || device->CheckBlock(static_cast<std::int16_t>(track),
                                         static_cast<std::int16_t>(sector)) != 0) {
      break;
    }
  }

  std::uint8_t kept = GetStatus();
  if (kept == status::EndOfData) kept = status::Ok;
  CloseMedium(device);
  if (kept != status::Ok || GetStatus() == status::EndOfData) SetStatus(kept);
  return dir;
}
