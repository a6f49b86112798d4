#include "cbmfs/EntryKinds.h"

#include "cbmfs/DirectoryChain.h"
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
