#include "cbmfs/DiskHeader.h"

#include <algorithm>

#include "platform/Status.h"
#include "media/bam/Bam1541.h"
#include "media/bam/Bam1581.h"
#include "media/Geometry.h"
#include "media/OpenMedium.h"
#include "model/BlockList.h"
#include "model/Names.h"

void InitBAM(TFloppy1541& device) {
  if (!device.BAM) return;
  switch (device.DriveType) {
    case 1541:
    case 1570: {
      // A disk of 40 tracks whose BAM carries an extension table gets that table cleared
      // too, whatever the settings say: leaving it would keep every block of tracks 36 to 40
      // in use, and a validation would then shorten the files that reach there.
      std::uint16_t flags = device.Flags;
      if (device.MaxTrack == 40 && device.Track40Format != 0) {
        flags |= mflag::Tracks40;
        if (device.Track40Format == bam1541::kSpeedDos) {
          flags |= mflag::SpeedDos40;
        } else {
          flags &= static_cast<std::uint16_t>(~mflag::SpeedDos40);
        }
      }
      bam1541::Init(device.BAM->Data, flags);
      break;
    }
    case 1581:
      if (device.BAM->Next && device.BAM->Next->Next) {
        bam1581::Init(device.BAM->Next->Data, device.BAM->Next->Next->Data);
      }
      break;
    default:
      break;
  }
}

TBlockList BuildEmptyImage(const std::string& name, const std::string& id, std::uint16_t flags) {
  const int tracks = (flags & mflag::Tracks40) ? 40 : 35;
  BlockListBuilder disk;
  for (int track = 1; track <= tracks; ++track) {
    for (int sector = 0; sector < geometry::Sectors1541(track); ++sector) {
      TBlockBuf& block = disk.Append();
      block.Count = 256;
      block.Status = 1;
      auto& d = block.Data;
      if (track == 18 && sector == 0) {
        d[0x00] = 18;
        d[0x01] = 1;
        d[0x02] = 0x41;
        d[0x03] = 0x00;
        bam1541::Init(d, flags);
        std::fill(d.begin() + 0x90, d.begin() + 0xA2, 0xA0);
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 16), d.begin() + 0x90);
        std::string paddedId = id.substr(0, 2);
        paddedId.resize(2, ' ');
        d[0xA2] = static_cast<std::uint8_t>(paddedId[0]);
        d[0xA3] = static_cast<std::uint8_t>(paddedId[1]);
        d[0xA4] = 0xA0;
        d[0xA5] = 0x32;
        d[0xA6] = 0x41;
        std::fill(d.begin() + 0xA7, d.begin() + 0xAB, 0xA0);
      } else if (track == 18 && sector == 1) {
        d[1] = 0xFF;
      }
    }
  }
  return disk.Take();
}

bool RenameDisk(const MediumRef& medium, const std::string& newName) {
  const std::string padded = PadName(UpperName(newName));
  auto device = OpenMedium(medium, 0);
  if (!device) return false;
  if (!device->ReadBAM()) {
    const std::uint8_t kept = GetStatus();
    CloseMedium(device);
    SetStatus(kept);
    return false;
  }
  // The name sits in the first BAM block: 18/0 at 0x90, or the 1581 header 40/0 at 0x04.
  const std::size_t at = device->DriveType == 1581 ? 0x04 : 0x90;
  std::copy(padded.begin(), padded.end(), device->BAM->Data.begin() + static_cast<long>(at));
  const bool written = device->WriteBAM();
  const std::uint8_t afterWrite = GetStatus();
  CloseMedium(device);
  if (GetStatus() == status::Ok) SetStatus(afterWrite);
  return written && GetStatus() == status::Ok;
}
