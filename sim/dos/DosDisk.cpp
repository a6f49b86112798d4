// Whole-disk commands: "N:NAME,ID" formats (every track written and verified; without an ID
// only a new map and an empty directory are written, keeping the old ID) and "V" validates
// (the map rebuilt from the directory and the files' chains; unclosed files removed).
#include <cstring>

#include "sim/dos/Dos.h"
#include "sim/dos/ErrorMessages.h"

namespace sim::dos {

namespace {

// Writes header, map and an empty directory of `layout` with the given name and ID.
std::uint8_t WriteEmptyStructure(DiskImage& disk, const DiskLayout& layout,
                                 const std::string& name, const std::string& id) {
  Bam bam(layout);
  bam.BuildEmpty();
  Block header{};
  const bool d81 = layout.layout == Layout::D81;
  Block* target = d81 ? &header : bam.BlockAt(18, 0);
  const std::size_t nameAt = d81 ? 0x04 : 0x90;
  std::memset(target->data() + nameAt, 0xA0, 27);
  for (std::size_t i = 0; i < name.size() && i < 16; ++i) {
    (*target)[nameAt + i] = static_cast<std::uint8_t>(name[i]);
  }
  for (std::size_t i = 0; i < 2; ++i) {
    (*target)[nameAt + 18 + i] = i < id.size() ? static_cast<std::uint8_t>(id[i]) : 0xA0;
  }
  (*target)[nameAt + 21] = static_cast<std::uint8_t>(layout.dosType);
  (*target)[nameAt + 22] = static_cast<std::uint8_t>(layout.dosVersion);
  if (d81) {
    header[0] = 40;
    header[1] = 3;
    header[2] = 'D';
    std::memset(header.data() + 0x1D, 0, 256 - 0x1D);
    for (auto& [ts, b] : bam.Blocks()) {
      Block* m = bam.BlockAt(ts.track, ts.sector);
      (*m)[4] = header[0x16];
      (*m)[5] = header[0x17];
      (void)b;
    }
    if (const std::uint8_t code = disk.Write(40, 0, header); code != job::Ok) return code;
  } else {
    std::memset(target->data() + 0xAB, 0, layout.layout == Layout::D71 ? 0xDD - 0xAB : 256 - 0xAB);
  }
  if (const std::uint8_t code = bam.Save(disk); code != job::Ok) return code;
  Block dir{};
  dir[1] = 0xFF;
  return disk.Write(layout.firstDir.track, layout.firstDir.sector, dir);
}

}  // namespace

bool CreateFormattedImage(const std::string& path, Layout layout, const std::string& name,
                          const std::string& id) {
  // Made beside the target and renamed over it when complete, so a failure never leaves a
  // half-formatted image where a good one (or none) was.
  const DiskLayout& l = LayoutOf(layout);
  const std::string zeros(static_cast<std::size_t>(ImageSize(layout, l.tracks, false)), '\0');
  const std::string temp = path + ".kelpton-new";
  if (platform::WriteWholeFile(temp, zeros) != 0) return false;
  DiskImage disk;
  bool made = disk.Open(temp) && WriteEmptyStructure(disk, l, name, id) == job::Ok;
  made = disk.Close() && made;
  if (made && platform::RenameFile(temp, path) == 0) return true;
  platform::EraseFile(temp);
  return false;
}

Ticks Dos::New(const std::string& c) {
  const std::size_t colon = c.find(':');
  if (colon == std::string::npos || colon + 1 >= c.size()) {
    SetError(err::SyntaxNoName);
    return 0;
  }
  std::string name = c.substr(colon + 1);
  std::string id;
  bool full = false;
  if (auto comma = name.find(','); comma != std::string::npos) {
    id = name.substr(comma + 1, 2);
    name.resize(comma);
    full = true;
  }
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn, DosLayout().header.track, 0);
    return 0;
  }
  const DiskLayout& layout = DosLayout();
  Ticks work = 0;
  if (full) {
    mechanics_.Bump();
    for (int t = 1; t <= layout.tracks; ++t) work += mechanics_.FormatTrack(t, now_ + work);
    if (!disk_->Format(id, layout.tracks)) {
      SetJobError(job::FormatError, layout.header.track, 0);
      return work;
    }
  } else {
    // A quick format keeps the ID of the disk as it is.
    if (!EnsureBam(work)) return work;
    Block header{};
    const std::uint8_t code = ReadBlock(layout.header.track, layout.header.sector, header.data(), work);
    if (code != job::Ok) {
      SetJobError(code, layout.header.track, layout.header.sector);
      return work;
    }
    if (layout.layout == Layout::D81) {
      id = std::string{static_cast<char>(header[0x16]), static_cast<char>(header[0x17])};
    } else {
      // The master ID: what the headers carry, even when no BAM was written with them.
      id = std::string{static_cast<char>(memory_.Read(0x12)), static_cast<char>(memory_.Read(0x13))};
    }
    work += mechanics_.Access(layout.dirTrack, 0, layout.Sectors(layout.dirTrack), now_ + work);
  }
  if (const std::uint8_t code = WriteEmptyStructure(*disk_, layout, name, id); code != job::Ok) {
    SetJobError(code, layout.header.track, layout.header.sector);
    return work;
  }
  bam_.reset();
  if (EnsureBam(work)) SetError(err::Ok);
  return work;
}

Ticks Dos::Validate() {
  Ticks work = 0;
  if (!EnsureBam(work)) return work;
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn);
    return work;
  }
  const DiskLayout& layout = DosLayout();
  bam_->MarkAllFree();
  bam_->Allocate(layout.header.track, layout.header.sector);
  for (const auto& [ts, b] : bam_->Blocks()) bam_->Allocate(ts.track, ts.sector);
  if (layout.layout == Layout::D71) {
    for (int s = 0; s < layout.Sectors(53); ++s) bam_->Allocate(53, s);
  }
  // The directory chain itself.
  TrackSector at = layout.firstDir;
  Block b{};
  for (int n = 0; at.track != 0; ++n) {
    if (n >= layout.Sectors(layout.dirTrack) || !layout.Valid(at.track, at.sector)) {
      SetError(err::DirError, at.track, at.sector);
      return work;
    }
    bam_->Allocate(at.track, at.sector);
    if (const std::uint8_t code = ReadBlock(at.track, at.sector, b.data(), work); code != job::Ok) {
      SetJobError(code, at.track, at.sector);
      return work;
    }
    at = {b[0], b[1]};
  }
  Directory directory(*disk_, *bam_, layout);
  std::vector<DirEntry> entries;
  if (const std::uint8_t code = directory.Walk([&](const DirEntry& e) {
        entries.push_back(e);
        return true;
      });
      code != job::Ok) {
    SetJobError(code, layout.dirTrack, 0);
    return work;
  }
  for (DirEntry e : entries) {
    if ((e.type & ftype::Closed) == 0) {
      e.type = 0;  // an unclosed file is dropped
      directory.Store(e);
      continue;
    }
    at = e.start;
    for (int n = 0; at.track != 0; ++n) {
      if (n > layout.TotalBlocks() || !layout.Valid(at.track, at.sector)) {
        SetError(err::IllegalTs, at.track, at.sector);
        return work;
      }
      bam_->Allocate(at.track, at.sector);
      if (const std::uint8_t code = ReadBlock(at.track, at.sector, b.data(), work); code != job::Ok) {
        SetJobError(code, at.track, at.sector);
        return work;
      }
      at = {b[0], b[1]};
    }
  }
  if (const std::uint8_t code = SaveBam(work); code != job::Ok) {
    SetJobError(code, layout.dirTrack, 0);
    return work;
  }
  SetError(err::Ok);
  return work;
}

}  // namespace sim::dos
