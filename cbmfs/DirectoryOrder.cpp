#include "cbmfs/DirectoryOrder.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "cbmfs/DirectoryChain.h"
#include "cbmfs/Session.h"
#include "model/DirOrder.h"
#include "platform/Status.h"

namespace {

using SlotBytes = std::array<std::uint8_t, 30>;  // bytes 2 to 31 of a slot
using SlotKey = std::tuple<int, int, int>;        // directory track, sector, index

struct OldDirectory {
  std::vector<DirBlockRef> blocks;
  std::map<SlotKey, SlotBytes> slots;
};

bool ReadOldDirectory(TFloppy1541& device, OldDirectory& old) {
  return WalkDirectoryChain(device, device.BAM->Data[0], device.BAM->Data[1],
                            [&](const DirBlockRef& ref, TBlockBuf& block) {
                              old.blocks.push_back(ref);
                              for (int i = 0; i < 8; ++i) {
                                SlotBytes bytes;
                                std::copy_n(&block.Data[static_cast<std::size_t>(i * 32 + 2)], 30,
                                            bytes.begin());
                                old.slots[{ref.track, ref.sector, i}] = bytes;
                              }
                              return true;
                            });
}

SlotBytes SeparatorSlot(const TDirEntry& entry) {
  SlotBytes bytes{};
  bytes[0] = 0x80;  // a closed DEL file
  bytes[1] = entry.Track;
  bytes[2] = entry.Sector;
  std::fill_n(bytes.begin() + 3, 16, 0xA0);
  std::copy_n(entry.Name.begin(), std::min<std::size_t>(entry.Name.size(), 16), bytes.begin() + 3);
  return bytes;
}

// The slot bytes of each entry in list order; false when an entry is not on the disk as the
// listing says (the disk changed since it was read).
bool CollectSlots(const TDirCollection& entries, const OldDirectory& old,
                  std::vector<SlotBytes>& slots) {
  for (const auto& e : entries) {
    if (e->DirIndex == kNoSlot) {
      slots.push_back(SeparatorSlot(*e));
      continue;
    }
    auto it = old.slots.find({e->DirTrack, e->DirSector, e->DirIndex});
    if (it == old.slots.end() || it->second[0] == 0 || it->second[1] != e->Track ||
        it->second[2] != e->Sector) {
      return false;
    }
    slots.push_back(it->second);
  }
  return true;
}

// Frees the old chain and claims blocks for the new one on the directory track, the first
// block first. False when they do not fit (the BAM then is never written).
bool PlanBlocks(TFloppy1541& device, const OldDirectory& old, std::size_t count,
                std::vector<DirBlockRef>& plan) {
  for (const DirBlockRef& b : old.blocks) {
    device.FreeBlock(static_cast<std::int16_t>(b.track), static_cast<std::int16_t>(b.sector));
  }
  std::int16_t t = device.BAM->Data[0];
  std::int16_t s = device.BAM->Data[1];
  if (!device.AllocBlock(t, s)) return false;
  plan.push_back({t, s});
  while (plan.size() < count) {
    if (!device.AllocNextFree(t, s)) return false;
    if (t != device.DirTrack) return false;
    plan.push_back({t, s});
  }
  return true;
}

}  // namespace

bool WriteDirectoryOrder(const MediumRef& medium, const TDirCollection& entries) {
  MediumSession session(medium, false, status::WriteError);
  if (!session.Ok()) return false;
  TFloppy1541& device = session.Device();
  if (!device.ReadBAM()) return false;
  OldDirectory old;
  std::vector<SlotBytes> slots;
  if (!ReadOldDirectory(device, old) || !CollectSlots(entries, old, slots)) {
    SetStatusIfClear(status::WriteError);
    return false;
  }
  const std::size_t blocks = std::max<std::size_t>(1, (slots.size() + 7) / 8);
  std::vector<DirBlockRef> plan;
  if (!PlanBlocks(device, old, blocks, plan)) {
    SetStatus(status::WriteError);
    return false;
  }
  for (std::size_t b = 0; b < plan.size(); ++b) {
    TBlockBuf block;
    block.Count = 256;
    for (std::size_t k = 0; k < 8 && b * 8 + k < slots.size(); ++k) {
      std::copy(slots[b * 8 + k].begin(), slots[b * 8 + k].end(), &block.Data[k * 32 + 2]);
    }
    const bool last = b + 1 == plan.size();
    block.Data[0] = last ? 0 : static_cast<std::uint8_t>(plan[b + 1].track);
    block.Data[1] = last ? 0xFF : static_cast<std::uint8_t>(plan[b + 1].sector);
    if (!device.PutBlock(static_cast<std::int16_t>(plan[b].track),
                         static_cast<std::int16_t>(plan[b].sector), block)) {
      SetStatusIfClear(status::WriteError);
      return false;
    }
  }
  return device.WriteBAM();
}
