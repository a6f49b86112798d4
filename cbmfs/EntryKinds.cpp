#include "cbmfs/EntryKinds.h"

#include "cbmfs/DirectoryChain.h"
#include "model/DirEntry.h"
#include "model/FileType.h"

bool IsGeosEntry(const TDirEntry& entry) {
  const bool cbmType = entry.FileType == ftype::Seq || entry.FileType == ftype::Prg ||
                       entry.FileType == ftype::Usr;
  const std::uint8_t infoTrack = entry.Extra[0];
  const std::uint8_t structure = entry.Extra[2];
  const std::uint8_t geosType = entry.Extra[3];
  return cbmType && geosType != 0 && structure <= 1 && infoTrack != 0;
}

bool IsGeosFileOn(TFloppy1541& device, const TDirEntry& entry) {
  return IsGeosEntry(entry) && device.CheckBlock(entry.Extra[0], entry.Extra[1]) == 0;
}

bool HasNoChain(TFloppy1541& device, const TDirEntry& entry) {
  if (entry.Track == 0) return true;
  if (entry.Blocks != 0 || entry.Track != device.DirTrack) return false;
  if (entry.Sector == 0) return true;
  TBlockBuf header;
  if (!device.GetBlock(device.DirTrack, 0, header)) return false;
  bool inDirectory = false;
  WalkDirectoryChain(device, header.Data[0], header.Data[1],
                     [&](const DirBlockRef& ref, TBlockBuf&) {
                       inDirectory = ref.track == entry.Track && ref.sector == entry.Sector;
                       return !inDirectory;
                     });
  return inDirectory;
}

bool WalkFileBlocks(TFloppy1541& device, const std::uint8_t* e, const FileBlockSteps& steps) {
  if ((e[2] & 0x3F) == 4) return steps.chain(e[0x15], e[0x16]) && steps.chain(e[3], e[4]);
  const auto entry = EntryFromDirSlot(e, 0, 0, 0);
  if (IsGeosFileOn(device, *entry)) {  // boot files and accessories are programs
    if (!steps.infoBlock(e[0x15], e[0x16])) return false;
    if (e[0x17] == 0) return steps.chain(e[3], e[4]);
    TBlockBuf index;
    if (!steps.indexBlock(e[3], e[4], index)) return false;
    for (int p = 2; p <= index.Data[1] && p <= 254; p += 2) {
      const int t = index.Data[static_cast<std::size_t>(p)];
      if (t != 0 && !steps.chain(t, index.Data[static_cast<std::size_t>(p + 1)])) return false;
    }
    return true;
  }
  if (e[2] == 0x80 && e[3] == device.DirTrack) return true;
  return steps.chain(e[3], e[4]);
}
