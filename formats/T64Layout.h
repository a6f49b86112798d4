// The T64 tape archive layout: a 64-byte header, a directory of 32-byte slots, then the
// files' data (without their two-byte load address) in the order they were added. This file
// knows the bytes; the operations in T64Archive.h do the file work.
//
// Lengths never come from the end addresses stored in the slots (archives in the wild carry
// wrong ones); a file's data reaches up to the next higher data offset of another listed
// slot, or to the end of the archive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace t64 {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kSlotSize = 32;
constexpr std::uint16_t kNewDirectorySize = 30;
constexpr std::size_t kTapeNameAt = 0x28;
constexpr std::size_t kTapeNameSize = 24;
constexpr std::size_t kNameAt = 0x10;
constexpr std::size_t kNameSize = 16;

// Little-endian fields.
std::uint16_t Get16(const std::uint8_t* p);
std::uint32_t Get32(const std::uint8_t* p);
void Put16(std::uint8_t* p, std::uint16_t value);
void Put32(std::uint8_t* p, std::uint32_t value);

inline std::uint16_t DirectorySize(const std::uint8_t* header) {
  return Get16(header + 0x22);
}
inline std::uint16_t UsedCount(const std::uint8_t* header) {
  return Get16(header + 0x24);
}
inline std::size_t SlotPosition(std::size_t index) {
  return kHeaderSize + kSlotSize * index;
}

// The header of a new archive: signature, version 0x0100, the directory size, no file used,
// the tape name "CREATED WITH KELPTON".
std::array<std::uint8_t, kHeaderSize> NewHeader(std::uint16_t directorySize);

// One used slot of the directory (TT64Slot).
struct T64Slot {
  std::array<std::uint8_t, kSlotSize> Raw{};
  std::uint16_t SlotIndex = 0;
  std::string SlotName;  // bytes 0x10..0x1F without trailing blanks

  std::uint8_t EntryType() const { return Raw[0]; }
  std::uint8_t TypeByte() const { return Raw[1]; }
  std::uint16_t Start() const { return Get16(&Raw[2]); }
  std::uint16_t End() const { return Get16(&Raw[4]); }
  std::uint32_t Offset() const { return Get32(&Raw[8]); }
};

// The used slots (entry type not 0) of a directory of `directorySize` slots, in slot order.
std::vector<T64Slot> SlotList(const std::uint8_t* directory, std::uint16_t directorySize);

// Data length of every slot of `slots` (same order): up to the next higher data offset of
// another slot, or to `fileSize` when that comes first; never negative; exactly 2 at
// offset 0 counts as 0.
std::vector<std::int64_t> DataLengths(const std::vector<T64Slot>& slots, std::int64_t fileSize);

// Blocks of 254 bytes, rounded up, at most 32767.
std::int16_t BlocksOf(std::int64_t length);

// Entry type and C64 type byte for a new or retyped slot of this internal file type.
std::pair<std::uint8_t, std::uint8_t> SlotTypeFor(std::uint16_t fileType);
// Internal file type of a listed slot.
std::uint16_t FileTypeOfSlot(const T64Slot& slot);

// `name` cut to `width` bytes and padded with blanks.
std::string PadBlanks(const std::string& name, std::size_t width);
// `name` cut to 16 bytes without trailing blanks: the form in which names are compared.
std::string SlotNameOf(const std::string& name);

}  // namespace t64
