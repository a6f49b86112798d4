// Writing a data list as a new file: a directory slot (growing the directory when all are
// taken), the block chain at the disk's interleave, and the BAM written back at the end.
// CVT data rebuilds the GEOS file it holds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Status.h"
#include "cbmfs/Chain.h"
#include "cbmfs/DirectoryChain.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Session.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/Names.h"

namespace {

constexpr int kTitleBlocks = 1129;
constexpr int kLineWriting = 1220;

std::uint8_t NewTypeByte(std::uint16_t fileType) {
  switch (fileType) {
    case ftype::Seq: return 0x81;
    case ftype::Usr: return 0x83;
    case ftype::Del: return 0x80;
    case ftype::Frozen: return 0x86;
    default: return 0x82;  // programs, PC files and anything without a type of its own
  }
}

struct Slot {
  DirBlockRef block;
  std::array<std::uint8_t, 256> data{};
  int index = 0;
};

struct DirectoryScan {
  bool exists = false;
  std::optional<DirBlockRef> last;
  std::optional<Slot> free;
};

// Looks through the whole directory for a file of the same name and type byte, and for the
// first free slot.
bool ScanDirectory(TFloppy1541& device, int track, int sector, const std::string& paddedName,
                   std::uint8_t typeByte, DirectoryScan& scan) {
  return WalkDirectoryChain(device, track, sector, [&](const DirBlockRef& ref, TBlockBuf& b) {
    scan.last = ref;
    for (int slot = 0; slot < 8; ++slot) {
      const std::uint8_t* e = &b.Data[static_cast<std::size_t>(slot * 32)];
      if (e[2] == 0) {
        if (!scan.free) {
          scan.free.emplace();
          scan.free->block = ref;
          scan.free->data = b.Data;
          scan.free->index = slot;
        }
        continue;
      }
      std::string name(reinterpret_cast<const char*>(e + 5), 16);
      if (e[2] == typeByte && name == paddedName) scan.exists = true;
    }
    return true;
  });
}

// Adds a directory block on the directory track after the last one; false when the track
// is full.
bool GrowDirectory(TFloppy1541& device, const DirBlockRef& last, Slot& slot) {
  const int dirTrack = device.DirTrack;
  std::int16_t t = static_cast<std::int16_t>(dirTrack);
  std::int16_t s = dirTrack == 40 ? 3 : 1;
  if (!device.AllocNextFree(t, s)) return false;
  if (t != dirTrack) {
    device.FreeBlock(t, s);  // the directory stays on its own track
    return false;
  }
  TBlockBuf previous;
  if (!device.GetBlock(static_cast<std::int16_t>(last.track), static_cast<std::int16_t>(last.sector),
                       previous)) {
    return false;
  }
  previous.Data[0] = static_cast<std::uint8_t>(t);
  previous.Data[1] = static_cast<std::uint8_t>(s);
  previous.Count = 256;
  if (!device.PutBlock(static_cast<std::int16_t>(last.track),
                       static_cast<std::int16_t>(last.sector), previous)) {
    return false;
  }
  slot.block = DirBlockRef{t, s};
  slot.data.fill(0);
  slot.data[1] = 0xFF;
  slot.index = 0;
  return true;
}

// Blocks the file will take on the disk.
std::int32_t BlocksNeeded(const TBlockBuf* data, bool geos) {
  const auto nodes = static_cast<std::int32_t>(ChainLength(data));
  // A CVT header block takes no block on the disk; the info block and the record table (as
  // the index block) do, and a sequential file has a first block even without data.
  return geos ? std::max(nodes - 1, 2) : nodes;
}

bool WriteGeosBody(TFloppy1541& device, const TBlockBuf* data, int firstTrack, int firstSector,
                   ProgressScope& progress) {
  const TBlockBuf* records = data->Next ? data->Next->Next.get() : nullptr;
  if (data->Data[cvt::kStructure] == 0) {
    // Without data the first block, already allocated and in the entry, becomes an empty
    // last block, as for an empty ordinary file.
    const TBlockBuf emptyNode;
    if (records == nullptr) records = &emptyNode;
    return WriteChain(device, records, SIZE_MAX, firstTrack, firstSector, 0, progress);
  }
  if (records == nullptr) {
    SetStatus(status::WriteError);
    return false;
  }
  TBlockBuf index;
  index.Count = 256;
  const TBlockBuf* node = records->Next.get();
  int p = 2;
  for (; p <= 254; p += 2) {
    const std::uint8_t n = records->Data[static_cast<std::size_t>(p - 2)];
    const std::uint8_t m = records->Data[static_cast<std::size_t>(p - 1)];
    if (n == 0) {
      index.Data[static_cast<std::size_t>(p)] = 0;
      index.Data[static_cast<std::size_t>(p + 1)] = m;
      continue;
    }
    if (ChainLength(node) < n) {
      SetStatus(status::WriteError);  // the record table announces more than the list holds
      break;
    }
    std::int16_t t = static_cast<std::int16_t>(firstTrack);
    std::int16_t s = static_cast<std::int16_t>(firstSector);
    if (!device.AllocNextFree(t, s)) {
      SetStatus(status::WriteError);
      break;
    }
    index.Data[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(t);
    index.Data[static_cast<std::size_t>(p + 1)] = static_cast<std::uint8_t>(s);
    // m is the link byte of the record's last block (bytes used + 1), as in the CVT files
    // of other tools; 0 leaves it to the node's length.
    const std::uint8_t lastLink = m;
    if (!WriteChain(device, node, n, t, s, lastLink, progress, &node)) break;
  }
  index.Data[0] = 0;
  index.Data[1] = static_cast<std::uint8_t>(std::min(p, 256) - 1);
  if (!device.PutBlock(static_cast<std::int16_t>(firstTrack),
                       static_cast<std::int16_t>(firstSector), index)) {
    SetStatusIfClear(status::WriteError);
  }
  return GetStatus() == status::Ok;
}

}  // namespace

void WriteFileBlocks(const TBlockBuf* data, const TDirEntry& entry, const MediumRef& medium) {
  if (entry.FileType == ftype::Rel) return;
  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return;
  TFloppy1541& device = session.Device();
  if (!device.ReadBAM()) return;

  // An empty file still gets one (empty) data block, so its entry never points at the
  // directory, which a scratch on a real drive would then free.
  TBlockBuf emptyNode;
  const bool empty = data == nullptr;
  if (empty) data = &emptyNode;
  const bool geos = IsCvtData(data);
  std::uint8_t typeByte = NewTypeByte(entry.FileType);
  std::string name = PadName(entry.Name);
  if (geos) {
    typeByte = data->Data[cvt::kTypeByte];
    std::string cvtName(reinterpret_cast<const char*>(&data->Data[cvt::kName]), 16);
    name = PadName(cvtName.substr(0, cvtName.find_last_not_of('\xA0') + 1));
  }

  const TBlockBuf& bamBlock = *device.BAM;
  DirectoryScan scan;
  if (!ScanDirectory(device, bamBlock.Data[0], bamBlock.Data[1], name, typeByte, scan)) return;
  if (scan.exists) {
    SetStatus(status::FileExists);
    return;
  }
  // Refuse a file the disk cannot hold before anything is written.
  if (BlocksNeeded(data, geos) > device.CountFreeBlocks()) {
    SetStatus(status::WriteError);
    return;
  }
  Slot slot;
  if (scan.free) {
    slot = std::move(*scan.free);
  } else if (!scan.last || !GrowDirectory(device, *scan.last, slot)) {
    SetStatusIfClear(status::WriteError);  // the directory track is full
    return;
  }

  ProgressScope progress(true, ProgressKind::FileBlocks, device.MaxTrack,
                         ProgressText{entry.Name, kTitleBlocks, entry.Blocks}, kLineWriting);
  const std::int32_t freeBefore = device.CountFreeBlocks();
  std::int16_t first_t = static_cast<std::int16_t>(device.DirTrack - 1);
  std::int16_t first_s = 0;
  if (!device.AllocNextFree(first_t, first_s)) {
    SetStatus(status::WriteError);
    return;
  }

  std::uint8_t* e = &slot.data[static_cast<std::size_t>(slot.index * 32)];
  std::fill(e + 2, e + 32, 0);
  e[2] = typeByte;
  e[3] = static_cast<std::uint8_t>(first_t);
  e[4] = static_cast<std::uint8_t>(first_s);
  std::copy(name.begin(), name.end(), e + 5);
  // Every file written takes at least one block, so an entry never says 0 (an empty PC
  // file's entry does).
  const std::int16_t blocks = empty || entry.Blocks < 1 ? std::int16_t{1} : entry.Blocks;
  e[0x1E] = static_cast<std::uint8_t>(blocks & 0xFF);
  e[0x1F] = static_cast<std::uint8_t>((blocks >> 8) & 0xFF);
  if (geos) {
    std::copy_n(&data->Data[cvt::kInfoAddress], 11, e + 0x15);
    std::int16_t info_t = first_t, info_s = first_s;
    const TBlockBuf* infoNode = data->Next.get();
    if (infoNode == nullptr || !device.AllocNextFree(info_t, info_s)) {
      SetStatus(status::WriteError);
      return;
    }
    TBlockBuf info;
    info.Count = 256;
    info.Data[0] = 0x00;
    info.Data[1] = 0xFF;
    std::copy_n(infoNode->Data.begin(), 254, info.Data.begin() + 2);
    if (!device.PutBlock(info_t, info_s, info)) {
      SetStatusIfClear(status::WriteError);
      return;
    }
    e[0x15] = static_cast<std::uint8_t>(info_t);
    e[0x16] = static_cast<std::uint8_t>(info_s);
  }
  TBlockBuf dirBlock;
  dirBlock.Count = 256;
  dirBlock.Data = slot.data;
  if (!device.PutBlock(static_cast<std::int16_t>(slot.block.track),
                       static_cast<std::int16_t>(slot.block.sector), dirBlock)) {
    SetStatusIfClear(status::WriteError);
    return;
  }
  if (geos) {
    WriteGeosBody(device, data, first_t, first_s, progress);
  } else {
    WriteChain(device, data, SIZE_MAX, first_t, first_s, 0, progress);
  }
  const std::uint8_t kept = GetStatus();
  SetStatus(status::Ok);
  // A write stopped with Esc leaves no half file behind, as the drive path scratches its
  // partial file too. Every block written so far carries a proper link and the last one
  // ends the chain, so the chain can be walked back safely. (A record file whose index
  // block was not written yet cannot; it stays, like a file cut short by another failure.)
  const bool vlir = geos && data->Data[cvt::kStructure] != 0;
  if (kept == status::Aborted && !vlir) {
    FreeChain(device, first_t, first_s);
    if (geos) device.FreeBlock(e[0x15], e[0x16]);
    e[2] = 0;
    dirBlock.Data = slot.data;
    device.PutBlock(static_cast<std::int16_t>(slot.block.track),
                    static_cast<std::int16_t>(slot.block.sector), dirBlock);
  }
  // The entry counts the blocks the file really took: the count it came with may be wrong
  // (a damaged disk's entry, a CVT header's count that its records do not match).
  // After a failure the blocks written so far stay in the file, and are what it counts.
  const std::int32_t taken = freeBefore - device.CountFreeBlocks();
  if (e[2] != 0 && taken > 0 && taken != blocks) {
    e[0x1E] = static_cast<std::uint8_t>(taken & 0xFF);
    e[0x1F] = static_cast<std::uint8_t>((taken >> 8) & 0xFF);
    dirBlock.Data = slot.data;
    if (!device.PutBlock(static_cast<std::int16_t>(slot.block.track),
                         static_cast<std::int16_t>(slot.block.sector), dirBlock)) {
      SetStatus(status::WriteError);
    }
  }
  // The BAM matches the blocks allocated so far, also after a failure.
  device.WriteBAM();
  if (kept != status::Ok) SetStatus(kept);
}

void WriteFile(const TBlockBuf* data, const TDirEntry& entry, const MediumRef& medium) {
  if (medium.IsDrive() && (medium.flags & mflag::MethodMask) == 1) {
    WriteFileDOS(data, entry, medium.unit);
    return;
  }
  WriteFileBlocks(data, entry, medium);
}
