// Listing a PC folder for the PC panel.
#include <algorithm>
#include <limits>

#include "formats/HostFolder.h"
#include "formats/P00Header.h"
#include "formats/PcCommon.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

bool ContainsIgnoringCase(const std::string& name, const std::string& part) {
  if (name.size() < part.size()) return false;
  for (std::size_t i = 0; i + part.size() <= name.size(); ++i) {
    if (SameNameIgnoringCase(name.substr(i, part.size()), part)) return true;
  }
  return false;
}

std::int16_t BlocksOfSize(std::int64_t size) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>((size + 253) / 254, 0, 0x7FFF));
}

void AddPlaces(TDirectory& dir) {
  for (const char* place : {"(-/-)", "(-~-)"}) {
    dir.Entries.Insert(
        std::make_unique<TDirEntry>(TDirEntry{.Name = place, .FileType = ftype::PcDrive}));
  }
}

std::unique_ptr<TDirEntry> FileEntry(const std::string& dir, const platform::DirItem& item) {
  auto entry = std::make_unique<TDirEntry>(
      TDirEntry{.Blocks = BlocksOfSize(item.Size), .Name = item.Name, .FileType = ftype::PcFile});
  std::string header;
  if (p00::MayBeContainer(item.Name) &&
      pcfiles::ReadStart(dir + item.Name, p00::kHeaderSize, header) &&
      header.size() == p00::kHeaderSize && p00::IsContainer(header)) {
    const char letter = item.Name[item.Name.rfind('.') + 1];
    entry->FileType = FileTypeOfLetter(letter);
    entry->Name = p00::StoredName(header);
    entry->Blocks = BlocksOfSize(item.Size - static_cast<std::int64_t>(p00::kHeaderSize));
    if (entry->FileType == ftype::Rel) {
      entry->Extra[2] = static_cast<std::uint8_t>(header[p00::kRecordLengthAt]);
    }
  }
  return entry;
}

}  // namespace

std::unique_ptr<TDirectory> ReadPCDirectory(const std::string& path) {
  const std::string dir = pcfiles::WithSlash(path);
  auto listing = std::make_unique<TDirectory>(sortmode::DrivesDirsByName);
  std::vector<platform::DirItem> items;
  const int err = platform::ListDirectory(dir, items);
  if (dir == "/" || err != platform::dos::Ok) AddPlaces(*listing);
  if (err == platform::dos::Ok && dir != "/") {
    listing->Entries.Insert(
        std::make_unique<TDirEntry>(TDirEntry{.Name = "..", .FileType = ftype::PcDirectory}));
  }
  for (const platform::DirItem& item : items) {
    if (item.IsDirectory) {
      listing->Entries.Insert(std::make_unique<TDirEntry>(
          TDirEntry{.Name = item.Name, .FileType = ftype::PcDirectory}));
    } else if (!ContainsIgnoringCase(item.Name, ".d64") &&
               !ContainsIgnoringCase(item.Name, ".t64")) {
      listing->Entries.Insert(FileEntry(dir, item));
    }
  }
  std::uint64_t freeBytes = 0;
  platform::FreeSpace(dir, freeBytes);
  listing->BlocksFree = static_cast<std::int32_t>(
      std::min<std::uint64_t>(freeBytes / 256, std::numeric_limits<std::int32_t>::max()));
  return listing;
}
