// Scratching a file with the track reader (1541 family at Speed 3): the directory track and
// the link bytes of the file's tracks come over whole, the file's blocks are freed in a copy
// of the BAM, and only then are the directory block and the BAM written through the drive's
// normal device. A chain that meets a block already free (a loop, or a block another file
// freed) ends the work before anything is written.
#include "cbmfs/EntryKinds.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Session.h"
#include "cbmfs/TrackReaderDisk.h"
#include "model/FileType.h"
#include "platform/Critical.h"
#include "platform/Status.h"

namespace {

// Frees the chain from (track, sector) in the BAM copy; it ends at track 0, at a link off
// the disk or at a sector the drive could not find. False when a block was free already,
// or when the drive stopped answering (status set).
bool FreeChainByLinks(TrackReaderDisk& disk, int track, int sector) {
  while (track != 0) {
    const auto t = static_cast<std::int16_t>(track);
    const auto s = static_cast<std::int16_t>(sector);
    if (disk.CheckBlock(t, s) != 0) return true;
    if (!disk.FreeBlock(t, s)) return false;
    if (!disk.Link(track, sector, track, sector)) return false;
  }
  return true;
}

// Every block of the file: the data chain and a REL file's side sectors, or a GEOS file's
// info block and its index block with every record (VLIR) or its one chain.
bool FreeFileByLinks(TrackReaderDisk& disk, const TDirEntry& entry) {
  if (IsGeosFileOn(disk, entry)) {
    if (!disk.FreeBlock(entry.Extra[0], entry.Extra[1])) return false;
    if (entry.Extra[2] == 0) return FreeChainByLinks(disk, entry.Track, entry.Sector);
    TBlockBuf index;
    if (!disk.GetBlock(entry.Track, entry.Sector, index)) return false;
    if (!disk.FreeBlock(entry.Track, entry.Sector)) return false;
    for (int p = 2; p <= index.Data[1] && p <= 254; p += 2) {
      const int t = index.Data[static_cast<std::size_t>(p)];
      if (t != 0 && !FreeChainByLinks(disk, t, index.Data[static_cast<std::size_t>(p + 1)])) {
        return false;
      }
    }
    return true;
  }
  if (HasNoChain(disk, entry)) return true;
  if (!FreeChainByLinks(disk, entry.Track, entry.Sector)) return false;
  return entry.FileType != ftype::Rel || FreeChainByLinks(disk, entry.Extra[0], entry.Extra[1]);
}

}  // namespace

void ScratchFast(const TDirEntry& entry, const MediumRef& medium) {
  platform::TransferCritical critical;
  TrackReaderSession reader;
  if (!reader.Open(medium.unit)) return;
  TrackReaderDisk disk(reader, medium.flags);
  if (!disk.ReadTrack(disk.DirTrack) || !disk.ReadBAM()) return;
  ApplyTrack40Flags(disk, medium.flags);
  TBlockBuf* dirBlock = entry.DirIndex <= 7 ? disk.Cached(entry.DirTrack, entry.DirSector) : nullptr;
  if (dirBlock == nullptr) {
    SetStatusIfClear(status::BadBlock);
    return;
  }
  // A block found free ends the work with nothing written and the status as it was.
  if (!FreeFileByLinks(disk, entry)) return;
  TBlockBuf written;
  written.Data = dirBlock->Data;
  written.Data[entry.DirIndex * 32u + 2] = 0;
  reader.Close();
  if (GetStatus() != status::Ok) return;

  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return;
  session->BAM = std::move(disk.BAM);
  session->MaxTrack = disk.MaxTrack;
  session->Track40Format = disk.Track40Format;
  written.Count = 256;
  if (!session->PutBlock(entry.DirTrack, entry.DirSector, written)) {
    SetStatusIfClear(status::WriteError);
    return;
  }
  if (!session->WriteBAM()) SetStatusIfClear(status::WriteError);
}
