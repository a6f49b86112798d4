// Scratching files and changing directory entries in place.
#include <algorithm>

#include "platform/Status.h"
#include "cbmfs/Chain.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Session.h"
#include "model/FileType.h"
#include "model/Names.h"

namespace {

// Frees the GEOS structures: the info block, then the index block and every record (VLIR) or
// the data chain (sequential).
void FreeGeosFile(TFloppy1541& device, const TDirEntry& entry) {
  // Extra[0] and Extra[1] address the info block, which is freed first. Extra[2] of zero picks the
  // sequential layout, whose one chain starts at the entry's track and sector.
  device.FreeBlock(entry.Extra[0], entry.Extra[1]);
  if (entry.Extra[2] == 0) {
    FreeChain(device, entry.Track, entry.Sector);
    return;
  }
  TBlockBuf index;
  if (!device.GetBlock(entry.Track, entry.Sector, index)) return;
  device.FreeBlock(entry.Track, entry.Sector);
  // The index block holds one track/sector pair per record, from offset 2 on. Data[1] gives the
  // last used offset: with Data[1] = 5, only p = 2 and p = 4 are visited. Capping p at 254 keeps p
  // + 1 inside the block. A pair with track 0 is an empty record and is skipped.
  for (int p = 2; p <= index.Data[1] && p <= 254; p += 2) {
    const int t = index.Data[static_cast<std::size_t>(p)];
    if (t != 0) FreeChain(device, t, index.Data[static_cast<std::size_t>(p + 1)]);
  }
}

// Reads the entry's directory block, lets `change` alter its slot and writes it back.
template <class Change>
bool RewriteSlot(TFloppy1541& device, const TDirEntry& entry, Change change) {
  // A directory block holds eight 32-byte slots, so an index above 7 would reach past the block.
  if (entry.DirIndex > 7) {
    SetStatus(status::CannotOpenMedium);
    return false;
  }
  TBlockBuf block;
  if (!device.GetBlock(entry.DirTrack, entry.DirSector, block)) {
    SetStatusIfClear(status::BadBlock);
    return false;
  }
  // The slot starts at DirIndex × 32; for example, index 3 starts at byte 96.
  change(&block.Data[entry.DirIndex * 32u]);
  block.Count = 256;
  if (!device.PutBlock(entry.DirTrack, entry.DirSector, block)) {
    SetStatusIfClear(status::WriteError);
    return false;
  }
  return true;
}

}  // namespace

void ScratchBlocks(const TDirEntry& entry, const MediumRef& medium) {
  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return;
  TFloppy1541& device = session.Device();
  if (!device.ReadBAM()) return;
  ApplyTrack40Flags(device, medium.flags);
  TBlockBuf dirBlock;
  // The index is checked here as well, because the slot's type byte is written straight into the
  // block below.
  if (!device.GetBlock(entry.DirTrack, entry.DirSector, dirBlock) || entry.DirIndex > 7) {
    SetStatusIfClear(status::BadBlock);
    return;
  }
  // Byte 2 is the type byte, and zero marks the slot free. ScanDirectory treats it the same way
  // when it looks for room.
  dirBlock.Data[entry.DirIndex * 32u + 2] = 0;
  if (IsGeosFileOn(device, entry)) {
    FreeGeosFile(device, entry);
  } else if (!HasNoChain(device, entry)) {
    FreeChain(device, entry.Track, entry.Sector);
    // A REL file's side-sector chain starts at Extra[0] and Extra[1].
    if (entry.FileType == ftype::Rel) FreeChain(device, entry.Extra[0], entry.Extra[1]);
  }
  // The freed blocks reach the disk before the slot is cleared. If the BAM write fails, the
  // directory block is never written and the entry stays.
  if (!device.WriteBAM()) return;
  dirBlock.Count = 256;
  if (!device.PutBlock(entry.DirTrack, entry.DirSector, dirBlock)) {
    SetStatusIfClear(status::WriteError);
  }
}

void DeleteFile(const TDirEntry& entry, const MediumRef& medium) {
  // The track reader is used only for a drive set to method 3 that is neither in native 1571 mode
  // nor a 1581.
  if (UsesTrackReader(medium)) {
    ScratchFast(entry, medium);
  } else {
    ScratchBlocks(entry, medium);
  }
}

void RenameFile(const TDirEntry& entry, const std::string& imagePath,
                const std::string& newName) {
  // GEOS names keep their case and other names are uppercased. The padded name is copied over the
  // slot's name field, which starts at byte 5.
  const std::string name = PadName(IsGeosEntry(entry) ? newName : UpperName(newName));
  MediumSession session(ImageMedium(imagePath), false, status::WriteError);
  if (!session.Ok()) return;
  RewriteSlot(session.Device(), entry,
              [&](std::uint8_t* slot) { std::copy(name.begin(), name.end(), slot + 5); });
}

void SetFileType(const TDirEntry& entry, const MediumRef& medium, std::uint16_t newType,
                 std::uint8_t newFlags) {
  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return;
  if (!session->ReadBAM()) return;
  const std::uint8_t typeByte = CbmTypeByte(newType, newFlags);
  RewriteSlot(session.Device(), entry, [&](std::uint8_t* slot) { slot[2] = typeByte; });
}
