// Shared steps of the T64 operations: opening an archive for a change (with the status codes
// of a read-only or missing archive), parsing a whole archive held in memory, and writing it
// back whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/T64Layout.h"

namespace t64 {

// Checks that the archive can be opened for writing and reads all of it. Returns the status:
// 0, 101 when access is denied, 102 for any other failure.
std::uint8_t LoadForChange(const std::string& path, std::string& bytes);

// Writes the archive whole (temporary file, then rename). Returns 0 or 102.
std::uint8_t StoreWhole(const std::string& path, const std::string& bytes);

// An archive held in memory, with its header, slots and data lengths parsed.
struct ArchiveImage {
  std::string bytes;
  std::uint16_t directorySize = 0;
  std::vector<T64Slot> slots;
  std::vector<std::int64_t> lengths;  // one per slot

  // False when the header or the directory reaches past the end of the bytes.
  bool Parse();
  std::uint8_t* At(std::size_t position) {
    return reinterpret_cast<std::uint8_t*>(bytes.data()) + position;
  }
  std::uint8_t* Slot(std::size_t index) { return At(SlotPosition(index)); }
  // Index into `slots` of the slot whose name equals `name` (without trailing blanks), or -1.
  int FindByName(const std::string& name) const;
  // Index into `slots` of the slot a listing entry names: its own slot while that still
  // carries its name, else the first slot of that name, else -1.
  int FindEntry(const std::string& name, std::uint16_t slotIndex) const;
};

}  // namespace t64
