#include "sim/dos/Directory.h"

#include "model/NamePattern.h"

namespace sim::dos {

namespace {

// The 16 name bytes without the padding at their end; a shifted space inside the name stays.
std::string NameOf(const Block& b, std::size_t at) {
  std::size_t length = 16;
  while (length > 0 && b[at + length - 1] == 0xA0) --length;
  return std::string(reinterpret_cast<const char*>(b.data() + at), length);
}

DirEntry EntryOf(const Block& b, TrackSector where, int slot) {
  const std::size_t at = static_cast<std::size_t>(slot) * 32;
  DirEntry e;
  e.block = where;
  e.slot = slot;
  e.type = b[at + 2];
  e.start = {b[at + 3], b[at + 4]};
  e.name = NameOf(b, at + 5);
  e.blocks = static_cast<std::uint16_t>(b[at + 30] | (b[at + 31] << 8));
  return e;
}

}  // namespace

std::uint8_t Directory::Walk(const std::function<bool(const DirEntry&)>& visit) {
  TrackSector at = layout_.firstDir;
  const int maxBlocks = layout_.Sectors(layout_.dirTrack);
  for (int n = 0; n < maxBlocks; ++n) {
    Block b{};
    if (const std::uint8_t code = disk_.Read(at.track, at.sector, b); code != job::Ok) return code;
    for (int slot = 0; slot < 8; ++slot) {
      if (b[static_cast<std::size_t>(slot) * 32 + 2] == 0) continue;
      if (!visit(EntryOf(b, at, slot))) return job::Ok;
    }
    if (b[0] == 0) return job::Ok;
    at = {b[0], b[1]};
    if (!layout_.Valid(at.track, at.sector)) return kDirBroken;
  }
  return kDirBroken;
}

std::uint8_t Directory::Find(const std::string& pattern, std::optional<DirEntry>& found) {
  found.reset();
  return Walk([&](const DirEntry& e) {
    if (!NameMatchesPattern(pattern, e.name)) return true;
    found = e;
    return false;
  });
}

std::optional<DirEntry> Directory::NewSlot(std::uint8_t& code) {
  TrackSector at = layout_.firstDir;
  const int maxBlocks = layout_.Sectors(layout_.dirTrack);
  int used = 0;
  for (int n = 0; n < maxBlocks; ++n) {
    Block b{};
    if (code = disk_.Read(at.track, at.sector, b); code != job::Ok) return std::nullopt;
    for (int slot = 0; slot < 8; ++slot, ++used) {
      if (b[static_cast<std::size_t>(slot) * 32 + 2] == 0) {
        DirEntry e = EntryOf(b, at, slot);
        e.type = 0;
        e.name.clear();
        return e;
      }
    }
    if (b[0] == 0) {
      // Every slot is taken: link a new block from the directory track.
      auto next = used + 8 <= layout_.dirEntriesMax ? bam_.NextDirBlock(at) : std::nullopt;
      if (!next) {
        code = kDirFull;
        return std::nullopt;
      }
      bam_.Allocate(next->track, next->sector);
      b[0] = next->track;
      b[1] = next->sector;
      if (code = disk_.Write(at.track, at.sector, b); code != job::Ok) return std::nullopt;
      Block fresh{};
      fresh[1] = 0xFF;
      if (code = disk_.Write(next->track, next->sector, fresh); code != job::Ok) return std::nullopt;
      if (code = bam_.Save(disk_); code != job::Ok) return std::nullopt;
      DirEntry e;
      e.block = *next;
      return e;
    }
    at = {b[0], b[1]};
    if (!layout_.Valid(at.track, at.sector)) break;
  }
  code = kDirBroken;
  return std::nullopt;
}

std::uint8_t Directory::Store(const DirEntry& entry) {
  Block b{};
  if (const std::uint8_t code = disk_.Read(entry.block.track, entry.block.sector, b); code != job::Ok) {
    return code;
  }
  const std::size_t at = static_cast<std::size_t>(entry.slot) * 32;
  b[at + 2] = entry.type;
  b[at + 3] = entry.start.track;
  b[at + 4] = entry.start.sector;
  for (std::size_t i = 0; i < 16; ++i) {
    b[at + 5 + i] = i < entry.name.size() ? static_cast<std::uint8_t>(entry.name[i]) : 0xA0;
  }
  b[at + 30] = static_cast<std::uint8_t>(entry.blocks & 0xFF);
  b[at + 31] = static_cast<std::uint8_t>(entry.blocks >> 8);
  return disk_.Write(entry.block.track, entry.block.sector, b);
}

}  // namespace sim::dos
