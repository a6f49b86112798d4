// Reading a file's blocks into a data list; a GEOS file comes out in CVT form.
#include <algorithm>

#include "platform/Status.h"
#include "cbmfs/Chain.h"
#include "cbmfs/EntryKinds.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Session.h"
#include "media/Floppy1541.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/Names.h"

namespace {

constexpr int kTitleBlocks = 1129;
constexpr int kLineReading = 1122;
constexpr int kDirectoryTrack1541 = 18;

// The first CVT block: the directory entry, the signature and our credit line.
void FillCvtHeader(const TDirEntry& entry, TBlockBuf& node) {
  node.Data.fill(0);
  node.Count = 254;
  // The entry's own type byte: GEOS boot files are programs, and a lock travels along.
  node.Data[cvt::kTypeByte] = CbmTypeByte(entry.FileType, entry.Flags);
  const std::string name = PadName(entry.Name);
  std::copy(name.begin(), name.end(), node.Data.begin() + cvt::kName);
  std::copy(entry.Extra.begin(), entry.Extra.end(), node.Data.begin() + cvt::kInfoAddress);
  node.Data[cvt::kBlocks] = static_cast<std::uint8_t>(entry.Blocks & 0xFF);
  node.Data[cvt::kBlocks + 1] = static_cast<std::uint8_t>((entry.Blocks >> 8) & 0xFF);
  std::copy(cvt::kSignature.begin(), cvt::kSignature.end(),
            node.Data.begin() + cvt::kSignatureOffset);
  std::copy(cvt::kCredit.begin(), cvt::kCredit.end(), node.Data.begin() + cvt::kCreditOffset);
}

bool ReadGeosFile(const TDirEntry& entry, ChainReader& reader, BlockListBuilder& out) {
  FillCvtHeader(entry, out.Append());
  TBlockBuf block;
  TBlockBuf& info = out.Append();
  if (!reader.ReadSingle(entry.Extra[0], entry.Extra[1], block)) return false;
  std::copy_n(block.Data.begin() + 2, 254, info.Data.begin());
  info.Count = 254;
  info.Status = block.Status;
  if (entry.Extra[2] == 0) {
    return reader.Read(entry.Track, entry.Sector, out) >= 0;
  }
  TBlockBuf& records = out.Append();
  records.Count = 254;
  TBlockBuf index;
  if (!reader.ReadSingle(entry.Track, entry.Sector, index)) return false;
  // Every record travels in whole blocks, so the next one starts on a block of its own; only
  // the file's very last block holds just its real bytes, as other CVT tools write it.
  TBlockBuf* lastRecordEnd = nullptr;
  std::int16_t lastRecordCount = 0;
  for (int p = 2; p <= index.Data[1] && p <= 254; p += 2) {
    const std::uint8_t t = index.Data[static_cast<std::size_t>(p)];
    const std::uint8_t s = index.Data[static_cast<std::size_t>(p + 1)];
    auto& pair = records.Data;
    if (t == 0) {
      pair[static_cast<std::size_t>(p - 2)] = 0;
      pair[static_cast<std::size_t>(p - 1)] = s;
      continue;
    }
    std::uint8_t lastByte = 0;
    const int blocks = reader.Read(t, s, out, &lastByte);
    if (blocks < 0) return false;
    // The pair holds the record's block count and the link byte of its last block (bytes
    // used + 1), the convention of the CVT files other tools read and write.
    pair[static_cast<std::size_t>(p - 2)] = static_cast<std::uint8_t>(blocks);
    pair[static_cast<std::size_t>(p - 1)] = lastByte;
    lastRecordEnd = out.Tail();
    lastRecordCount = lastRecordEnd->Count;
    lastRecordEnd->Count = 254;
  }
  if (lastRecordEnd != nullptr) lastRecordEnd->Count = lastRecordCount;
  return true;
}

}  // namespace

TBlockList ReadFileBlocks(const TDirEntry& entry, const MediumRef& medium) {
  if (entry.FileType == ftype::Del) return nullptr;
  MediumSession session(medium, true, status::CannotOpenMedium);
  if (!session.Ok()) return nullptr;
  ProgressScope progress(true, ProgressKind::FileBlocks, session->MaxTrack,
                         ProgressText{entry.Name, kTitleBlocks, entry.Blocks}, kLineReading);
  if (HasNoChain(session.Device(), entry)) return nullptr;
  ChainReader reader(session.Device(), progress);
  BlockListBuilder out;
  bool ok = IsGeosFileOn(session.Device(), entry) ? ReadGeosFile(entry, reader, out)
                               : reader.Read(entry.Track, entry.Sector, out) >= 0;
  session.Close();
  if (!ok || GetStatus() != status::Ok) return nullptr;
  return out.Take();
}

namespace {

// Speed 3 reads a file with the file reader when a plain chain is to be read; GEOS files
// (several chains) and entries without a chain of their own go block by block.
bool ReadsWithFileReader(const TDirEntry& entry, const MediumRef& medium) {
  if (entry.FileType == ftype::Del || IsGeosEntry(entry) || entry.Track == 0) return false;
  if (entry.Blocks == 0 && entry.Track == kDirectoryTrack1541) return false;
  return UsesTrackReader(medium);
}

}  // namespace

TBlockList ReadFile(const TDirEntry& entry, const MediumRef& medium) {
  if (medium.IsDrive() && (medium.flags & mflag::MethodMask) == 1) {
    return ReadFileDOS(entry, medium.unit);
  }
  if (ReadsWithFileReader(entry, medium)) return ReadFileFast(entry, medium);
  // Methods 2 and 3 go block by block; opening the drive says when its routines are missing.
  return ReadFileBlocks(entry, medium);
}
