#include "model/MemFile.h"

#include <cstring>

#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/Names.h"

namespace {}

std::unique_ptr<TDirEntry> CvtEntry(const TDirEntry& source, const TBlockBuf* data,
                                    bool keepLocked) {
  // Host names keep their case, so ".GEO" is found in any case (GAME.GEO, game.geo).
  if (source.FileType == ftype::PcFile &&
      UpperPcName(source.Name).find(".GEO") != std::string::npos && IsCvtData(data)) {
    const auto& c = data->Data;
    std::string name;
    for (int i = 3; i <= 18 && c[static_cast<std::size_t>(i)] != 0xA0; ++i) {
      name += static_cast<char>(c[static_cast<std::size_t>(i)]);
    }
    // The lock of the GEOS entry is never carried over.
    const std::uint8_t flags = FlagsFromCbm(c[0]) & eflag::NotClosed;
    auto blocks = static_cast<std::int16_t>(c[28] | (c[29] << 8));
    return std::make_unique<TDirEntry>(TDirEntry{.Blocks = blocks,
                                                 .Name = std::move(name),
                                                 .FileType = FileTypeFromCbm(c[0]),
                                                 .Flags = flags,
                                                 .Extra = ExtraBytes(c.data() + 19)});
  }
  auto entry = source.Copy();
  if (!keepLocked) entry->Flags &= static_cast<std::uint8_t>(~eflag::Locked);
  return entry;
}

TMemFile::TMemFile(const TDirEntry& source, TBlockList data)
    : Entry(CvtEntry(source, data.get(), false)), Data(std::move(data)) {}

TMemFile::~TMemFile() {
  std::unique_ptr<TMemFile> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::unique_ptr<TMemFile>& MemoryFiles() {
  static std::unique_ptr<TMemFile> head;
  return head;
}

TMemFile* FindMemFile(const TDirEntry& entry) {
  for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get()) {
    const TDirEntry& e = *f->Entry;
    if (e.Name == entry.Name && e.Blocks == entry.Blocks && e.FileType == entry.FileType &&
        e.Flags == entry.Flags) {
      return f;
    }
  }
  return nullptr;
}
