#include "cbmfs/Undelete.h"

#include <array>
#include <vector>

#include "cbmfs/DirectoryChain.h"
#include "cbmfs/EntryKinds.h"
#include "cbmfs/Session.h"
#include "model/FileType.h"
#include "platform/Status.h"

namespace {

// The type a scratched slot most likely had: what the scratch left of it is the start of the
// chain, the block count and the side-sector or GEOS bytes.
std::uint16_t GuessType(const TDirEntry& entry, int dirTrack) {
  if (entry.Track == dirTrack && entry.Blocks == 0) return ftype::Del;
  if (entry.Extra[0] != 0) return entry.Extra[4] != 0 ? ftype::Usr : ftype::Rel;
  return ftype::Prg;
}

std::uint8_t RestoredTypeByte(std::uint16_t fileType) {
  switch (fileType) {
    case ftype::Seq: return 0x81;
    case ftype::Usr: return 0x83;
    case ftype::Del: return 0x80;
    case ftype::Rel: return 0x84;
    default: return 0x82;
  }
}

// The BAM blocks as they were before an entry was tried, to put back when it fails.
std::vector<std::array<std::uint8_t, 256>> SaveBam(const TFloppy1541& device) {
  std::vector<std::array<std::uint8_t, 256>> saved;
  for (const TBlockBuf* b = device.BAM.get(); b != nullptr; b = b->Next.get()) {
    saved.push_back(b->Data);
  }
  return saved;
}

void RestoreBam(TFloppy1541& device, const std::vector<std::array<std::uint8_t, 256>>& saved) {
  std::size_t i = 0;
  for (TBlockBuf* b = device.BAM.get(); b != nullptr && i < saved.size(); b = b->Next.get()) {
    b->Data = saved[i++];
  }
}

// Claims the blocks of one entry in the BAM and counts them. Every block is claimed once:
// a block met again is a loop and fails like a block in use.
class BlockClaim {
 public:
  explicit BlockClaim(TFloppy1541& device) : device_(device), seen_(81 * 41, false) {}

  int count = 0;
  std::uint8_t reason = status::Ok;

  // A single block (GEOS info or index block): it must be on the disk and free.
  bool Single(int track, int sector) {
    if (!Take(track, sector, false)) return false;
    ++count;
    return true;
  }

  // A chain from (track, sector) up to the block whose link track is 0. A link off the disk
  // is a broken chain. Blocks of the directory track that are in use are passed over: a
  // chain may run through them.
  bool Chain(int track, int sector) {
    TBlockBuf block;
    while (track != 0) {
      if (!Take(track, sector, track == device_.DirTrack)) return false;
      if (!Read(track, sector, block)) return false;
      ++count;
      track = block.Data[0];
      sector = block.Data[1];
    }
    return true;
  }

  bool Read(int track, int sector, TBlockBuf& block) {
    // A block with a read error (an image's error byte) holds no link to trust.
    if (device_.GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector),
                         block) &&
        block.Status <= 1) {
      return true;
    }
    reason = status::BadBlock;
    return false;
  }

 private:
  bool Take(int track, int sector, bool inUseAllowed) {
    const auto t = static_cast<std::int16_t>(track);
    const auto s = static_cast<std::int16_t>(sector);
    const std::size_t index = static_cast<std::size_t>(track) * 41 + static_cast<std::size_t>(sector);
    if (device_.CheckBlock(t, s) != 0 || index >= seen_.size() || seen_[index]) {
      reason = status::WriteError;
      return false;
    }
    seen_[index] = true;
    if (!device_.AllocBlock(t, s) && !inUseAllowed) {
      reason = status::WriteError;
      return false;
    }
    return true;
  }

  TFloppy1541& device_;
  std::vector<bool> seen_;
};

// Claims every block of the entry; false with the reason in `claim`.
bool ClaimFile(TFloppy1541& device, const TDirEntry& entry, BlockClaim& claim) {
  if (HasNoChain(device, entry)) return true;
  if (entry.FileType == ftype::Usr && IsGeosEntry(entry)) {
    if (!claim.Single(entry.Extra[0], entry.Extra[1])) return false;
    if (entry.Extra[2] == 0) return claim.Chain(entry.Track, entry.Sector);
    TBlockBuf index;
    if (!claim.Single(entry.Track, entry.Sector) || !claim.Read(entry.Track, entry.Sector, index)) {
      return false;
    }
    for (std::size_t p = 2; p <= index.Data[1] && p < 255; p += 2) {
      if (index.Data[p] != 0 && !claim.Chain(index.Data[p], index.Data[p + 1])) return false;
    }
    return true;
  }
  if (!claim.Chain(entry.Track, entry.Sector)) return false;
  return entry.FileType != ftype::Rel || claim.Chain(entry.Extra[0], entry.Extra[1]);
}

// Gives the entry's slot its type byte and block count, provided the slot is still the
// scratched one that was listed.
std::uint8_t WriteRestoredSlot(TFloppy1541& device, const TDirEntry& entry, int blocks) {
  TBlockBuf block;
  if (entry.DirIndex > 7 || !device.GetBlock(entry.DirTrack, entry.DirSector, block)) {
    return status::BadBlock;
  }
  std::uint8_t* slot = &block.Data[entry.DirIndex * 32u];
  if (slot[2] != 0 || slot[3] != entry.Track || slot[4] != entry.Sector) {
    return status::WriteError;  // the slot was used again since it was listed
  }
  slot[2] = RestoredTypeByte(entry.FileType);
  slot[0x1E] = static_cast<std::uint8_t>(blocks & 0xFF);
  slot[0x1F] = static_cast<std::uint8_t>((blocks >> 8) & 0xFF);
  block.Count = 256;
  if (!device.PutBlock(entry.DirTrack, entry.DirSector, block)) return status::WriteError;
  return status::Ok;
}

}  // namespace

std::unique_ptr<TDirectory> ReadScratchedEntries(TFloppy1541& device) {
  auto dir = std::make_unique<TDirectory>(sortmode::MediumOrder);
  if (!device.ReadBAM()) return dir;
  const int dirTrack = device.DirTrack;
  WalkDirectoryChain(device, device.BAM->Data[0], device.BAM->Data[1],
                     [&](const DirBlockRef& ref, TBlockBuf& block) {
                       for (std::uint16_t i = 0; i < 8; ++i) {
                         const std::uint8_t* slot = &block.Data[i * 32u];
                         if (slot[2] != 0 || slot[5] == 0 || slot[5] == 0xA0) continue;
                         TDirEntry entry{
                             .Blocks = static_cast<std::int16_t>(slot[0x1E] | (slot[0x1F] << 8)),
                             .Name = {},
                             .FileType = 0,
                             .Flags = 0,
                             .Track = slot[3],
                             .Sector = slot[4],
                             .Extra = ExtraBytes(slot + 0x15),
                             .DirTrack = static_cast<std::uint8_t>(ref.track),
                             .DirSector = static_cast<std::uint8_t>(ref.sector),
                             .DirIndex = i};
                         for (int k = 0; k < 16 && slot[5 + k] != 0xA0 && slot[5 + k] != 0; ++k) {
                           entry.Name += static_cast<char>(slot[5 + k]);
                         }
                         entry.FileType = GuessType(entry, dirTrack);
                         dir->Entries.Insert(std::make_unique<TDirEntry>(std::move(entry)));
                       }
                       return true;
                     });
  return dir;
}

std::unique_ptr<TDirectory> ReadScratched(const MediumRef& medium) {
  MediumSession session(medium, true, status::CannotOpenMedium);
  if (!session.Ok()) return nullptr;
  ApplyTrack40Flags(session.Device(), medium.flags);
  auto dir = ReadScratchedEntries(session.Device());
  if (GetStatus() == status::EndOfData) SetStatus(status::Ok);
  return dir;
}

std::uint8_t UndeleteEntry(TFloppy1541& device, const TDirEntry& entry,
                           const UndeleteQuestions& questions) {
  const auto savedBam = SaveBam(device);
  BlockClaim claim(device);
  std::uint8_t reason = status::Ok;
  if (!ClaimFile(device, entry, claim)) {
    reason = claim.reason;
  } else if (claim.count != entry.Blocks && entry.Track != device.DirTrack &&
             questions.acceptCount && !questions.acceptCount(entry, claim.count)) {
    reason = status::CannotOpen;  // declined
  } else {
    reason = WriteRestoredSlot(device, entry, claim.count);
  }
  if (reason != status::Ok) {
    RestoreBam(device, savedBam);
    if (reason != status::CannotOpen && questions.refused) questions.refused(entry, reason);
  }
  return reason;
}

int UndeleteFiles(const MediumRef& medium, const std::vector<const TDirEntry*>& entries,
                  const UndeleteQuestions& questions) {
  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return 0;
  TFloppy1541& device = session.Device();
  if (!device.ReadBAM()) return 0;
  ApplyTrack40Flags(device, medium.flags);
  int restored = 0;
  for (const TDirEntry* entry : entries) {
    SetStatus(status::Ok);
    if (UndeleteEntry(device, *entry, questions) == status::Ok) ++restored;
    SetStatus(status::Ok);  // a refused entry has been reported; the next one goes on
  }
  if (restored > 0) device.WriteBAM();
  return restored;
}
