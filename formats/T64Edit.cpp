// Deleting, renaming and retyping files of a T64 archive, and renaming the tape.
#include <algorithm>
#include <cstring>

#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "formats/T64Io.h"
#include "model/Names.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

// Opens the archive for an in-place change and reads its header.
bool OpenWithHeader(const std::string& path, platform::HostFile& file, std::uint8_t* header) {
  const int err = file.Open(path, platform::OpenMode::ReadWrite);
  if (err != platform::dos::Ok) {
    SetStatus(err == platform::dos::AccessDenied ? status::T64ReadOnly : status::WriteError);
    return false;
  }
  if (file.Read(header, t64::kHeaderSize) != platform::dos::Ok) {
    SetStatus(status::WriteError);
    return false;
  }
  return true;
}

// Rewrites `size` bytes at `position` after `change` saw them. A slot outside the
// directory (an entry from an older listing) is never written: it would land on file data.
template <typename Change>
bool EditInPlace(const std::string& path, std::size_t slotIndex, bool isSlot,
                 std::uint8_t seekFailure, Change change) {
  platform::HostFile file;
  std::uint8_t header[t64::kHeaderSize];
  if (!OpenWithHeader(path, file, header)) return false;
  if (!isSlot) {
    if (!change(header)) return false;
    if (file.Seek(0) != platform::dos::Ok) {
      SetStatus(seekFailure);
      return false;
    }
    if (file.Write(header, sizeof header) != platform::dos::Ok ||
        file.Close() != platform::dos::Ok) {
      SetStatus(status::WriteError);
      return false;
    }
    return true;
  }
  std::uint8_t slot[t64::kSlotSize];
  const auto position = static_cast<std::int64_t>(t64::SlotPosition(slotIndex));
  if (slotIndex >= t64::DirectorySize(header) || file.Seek(position) != platform::dos::Ok) {
    SetStatus(seekFailure);
    return false;
  }
  if (file.Read(slot, sizeof slot) != platform::dos::Ok) {
    SetStatus(status::WriteError);
    return false;
  }
  if (!change(slot)) return false;
  if (file.Seek(position) != platform::dos::Ok) {
    SetStatus(seekFailure);
    return false;
  }
  if (file.Write(slot, sizeof slot) != platform::dos::Ok || file.Close() != platform::dos::Ok) {
    SetStatus(status::WriteError);
    return false;
  }
  return true;
}

// A slot still holds the file a listing showed: it is in use and carries the entry's name.
// An entry from an older listing (the directory moved up after a delete, another program
// changed the archive) must not rename or retype whatever file stands there now.
bool HoldsEntry(const std::uint8_t* slot, const TDirEntry& entry) {
  if (slot[0] == 0) return false;
  const std::string name(reinterpret_cast<const char*>(slot + t64::kNameAt), t64::kNameSize);
  return t64::SlotNameOf(name) == t64::SlotNameOf(entry.Name);
}

}  // namespace

bool DeleteFromT64(const TDirEntry& entry, const std::string& path) {
  t64::ArchiveImage archive;
  if (const std::uint8_t s = t64::LoadForChange(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  if (!archive.Parse()) {
    SetStatus(status::WriteError);
    return false;
  }
  const int found = archive.FindEntry(entry.Name, entry.DirIndex);
  if (found < 0) {
    SetStatus(status::CannotOpenMedium);
    return false;
  }
  const t64::T64Slot& gone = archive.slots[static_cast<std::size_t>(found)];
  const std::int64_t offset = gone.Offset();
  std::int64_t length = archive.lengths[static_cast<std::size_t>(found)];
  // Data said to lie in the header or directory is not removed with the slot: cutting it
  // out would destroy the directory itself. Data said to lie beyond the end of the file is
  // not there to remove.
  if (offset < static_cast<std::int64_t>(t64::SlotPosition(archive.directorySize)) ||
      offset >= static_cast<std::int64_t>(archive.bytes.size())) {
    length = 0;
  }

  std::uint8_t* header = archive.At(0);
  const std::uint16_t used = t64::UsedCount(header);
  t64::Put16(header + 0x24, static_cast<std::uint16_t>(used > 0 ? used - 1 : 0));

  const std::size_t last = archive.directorySize - 1u;
  std::memmove(archive.Slot(gone.SlotIndex), archive.Slot(gone.SlotIndex + 1u),
               t64::kSlotSize * (last - gone.SlotIndex));
  std::memset(archive.Slot(last), 0, t64::kSlotSize);
  for (std::size_t k = 0; k < archive.directorySize; ++k) {
    std::uint8_t* slot = archive.Slot(k);
    const std::uint32_t slotOffset = t64::Get32(slot + 8);
    if (slot[0] != 0 && slotOffset > offset) {
      t64::Put32(slot + 8, static_cast<std::uint32_t>(slotOffset - length));
    }
  }
  if (length > 0) {
    archive.bytes.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  }
  if (const std::uint8_t s = t64::StoreWhole(path, archive.bytes); s != status::Ok) {
    SetStatus(s);
    return false;
  }
  return true;
}

bool RenameInT64(const TDirEntry& entry, const std::string& newName, const std::string& path) {
  const std::string name = t64::PadBlanks(UpperName(newName), t64::kNameSize);
  return EditInPlace(path, entry.DirIndex, true, status::T64Position, [&](std::uint8_t* slot) {
    if (!HoldsEntry(slot, entry)) {
      SetStatus(status::CannotOpenMedium);
      return false;
    }
    std::memcpy(slot + t64::kNameAt, name.data(), t64::kNameSize);
    return true;
  });
}

bool RenameTape(const std::string& path, const std::string& newName) {
  const std::string name = t64::PadBlanks(UpperName(newName), t64::kTapeNameSize);
  return EditInPlace(path, 0, false, status::T64Position, [&](std::uint8_t* header) {
    std::memcpy(header + t64::kTapeNameAt, name.data(), t64::kTapeNameSize);
    return true;
  });
}

bool SetT64FileType(const TDirEntry& entry, const std::string& path, std::uint16_t newType) {
  const auto types = t64::SlotTypeFor(newType);
  return EditInPlace(path, entry.DirIndex, true, status::WriteError, [&](std::uint8_t* slot) {
    const auto [entryType, typeByte] = types;
    // A free slot stays free (a type would list whatever stale bytes it holds), and the slot
    // of another file is not touched.
    if (!HoldsEntry(slot, entry)) {
      SetStatus(status::CannotOpenMedium);
      return false;
    }
    slot[0] = entryType;
    slot[1] = typeByte;
    return true;
  });
}
