#include "formats/T64Layout.h"

#include <algorithm>
#include <cstring>

#include "model/FileType.h"

namespace t64 {

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeaderSize> NewHeader(std::uint16_t directorySize) {
  std::array<std::uint8_t, kHeaderSize> header{};
  static constexpr char kSignature[] = "C64S tape file\x1A";
  std::memcpy(header.data(), kSignature, sizeof kSignature - 1);
  Put16(&header[0x20], 0x0100);
  Put16(&header[0x22], directorySize);
  const std::string name = PadBlanks("CREATED WITH KELPTON", kTapeNameSize);
  std::memcpy(&header[kTapeNameAt], name.data(), kTapeNameSize);
  return header;
}

std::vector<T64Slot> SlotList(const std::uint8_t* directory, std::uint16_t directorySize) {
  std::vector<T64Slot> slots;
  for (std::uint16_t k = 0; k < directorySize; ++k) {
    const std::uint8_t* raw = directory + kSlotSize * k;
    if (raw[0] == 0) continue;
    T64Slot slot;
    std::memcpy(slot.Raw.data(), raw, kSlotSize);
    slot.SlotIndex = k;
    slot.SlotName.assign(reinterpret_cast<const char*>(raw + kNameAt), kNameSize);
    slot.SlotName = SlotNameOf(slot.SlotName);
    slots.push_back(std::move(slot));
  }
  return slots;
}

std::vector<std::int64_t> DataLengths(const std::vector<T64Slot>& slots, std::int64_t fileSize) {
  std::vector<std::int64_t> offsets;
  offsets.reserve(slots.size());
  for (const T64Slot& s : slots) offsets.push_back(s.Offset());
  std::sort(offsets.begin(), offsets.end());
  std::vector<std::int64_t> lengths;
  lengths.reserve(slots.size());
  for (const T64Slot& s : slots) {
    const std::int64_t offset = s.Offset();
    auto next = std::upper_bound(offsets.begin(), offsets.end(), offset);
    // Data never reaches past the end of the archive, and an offset beyond it has none.
    const std::int64_t end = next != offsets.end() ? std::min(*next, fileSize) : fileSize;
    std::int64_t length = std::max<std::int64_t>(0, end - offset);
    if (offset == 0 && length == 2) length = 0;
    lengths.push_back(length);
  }
  return lengths;
}

std::int16_t BlocksOf(std::int64_t length) {
  return static_cast<std::int16_t>(std::min<std::int64_t>((length + 253) / 254, 0x7FFF));
}

std::pair<std::uint8_t, std::uint8_t> SlotTypeFor(std::uint16_t fileType) {
  switch (fileType) {
    case ftype::PcFile:
    case ftype::Prg:
      return {1, 0x82};
    case ftype::Usr:
      return {1, 0x83};
    case ftype::Del:
      return {1, 0x80};
    case ftype::Frozen:
      return {3, 0x00};
    default:
      return {1, 0x81};
  }
}

std::uint16_t FileTypeOfSlot(const T64Slot& slot) {
  if (slot.EntryType() == 3) return ftype::Frozen;
  if (slot.EntryType() != 1) return ftype::Unknown;
  switch (slot.TypeByte()) {
    case 0x80:
      return ftype::Del;
    case 0x81:
      return ftype::Seq;
    case 0x83:
      return ftype::Usr;
    default:
      return ftype::Prg;
  }
}

std::string PadBlanks(const std::string& name, std::size_t width) {
  std::string out = name.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string SlotNameOf(const std::string& name) {
  std::string out = name.substr(0, kNameSize);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace t64
