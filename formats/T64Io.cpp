#include "formats/T64Io.h"

#include "platform/Status.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace t64 {

std::uint8_t LoadForChange(const std::string& path, std::string& bytes) {
  platform::HostFile file;
  const int err = file.Open(path, platform::OpenMode::ReadWrite);
  if (err == platform::dos::AccessDenied) return status::T64ReadOnly;
  if (err != platform::dos::Ok) return status::WriteError;
  std::int64_t size = 0;
  if (file.Size(size) != platform::dos::Ok) return status::WriteError;
  bytes.resize(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), bytes.size()) != platform::dos::Ok) return status::WriteError;
  return file.Close() == platform::dos::Ok ? status::Ok : status::WriteError;
}

std::uint8_t StoreWhole(const std::string& path, const std::string& bytes) {
  return platform::WriteWholeFile(path, bytes) == platform::dos::Ok ? status::Ok
                                                                    : status::WriteError;
}

bool ArchiveImage::Parse() {
  if (bytes.size() < kHeaderSize) return false;
  directorySize = DirectorySize(At(0));
  if (bytes.size() < SlotPosition(directorySize)) return false;
  slots = SlotList(At(kHeaderSize), directorySize);
  lengths = DataLengths(slots, static_cast<std::int64_t>(bytes.size()));
  return true;
}

int ArchiveImage::FindByName(const std::string& name) const {
  const std::string wanted = SlotNameOf(name);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].SlotName == wanted) return static_cast<int>(i);
  }
  return -1;
}

int ArchiveImage::FindEntry(const std::string& name, std::uint16_t slotIndex) const {
  const std::string wanted = SlotNameOf(name);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].SlotIndex == slotIndex && slots[i].SlotName == wanted) return static_cast<int>(i);
  }
  return FindByName(name);
}

}  // namespace t64
