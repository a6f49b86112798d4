/*
 * Converts between bytes and the drive's five-bit group code, and builds the header and data block
 * images the format writes. kCode maps each nybble to its group, and kDecode is its inverse, built
 * at compile time. Both block encoders lay out their raw bytes and pass them through EncodeGcr.
 */
#include "sim/disk/Gcr.h"

#include <array>

namespace sim::disk {

namespace {

constexpr std::array<std::uint8_t, 16> kCode = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                                0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};

// Five-bit group -> nybble, or 0xFF for the sixteen groups that are no code.
constexpr std::array<std::uint8_t, 32> kDecode = [] {
  std::array<std::uint8_t, 32> t{};
  t.fill(0xFF);
  for (std::uint8_t n = 0; n < 16; ++n) t[kCode[n]] = n;
  return t;
}();

}  // namespace

void EncodeGcr(const std::uint8_t* bytes, std::size_t count, std::string& out) {
  // Trailing bytes short of a group of four are ignored. Each group packs into 40 bits, two
  // five-bit codes per byte with the high nybble first, and leaves as five bytes, most significant
  // first.
  for (std::size_t i = 0; i + 4 <= count; i += 4) {
    std::uint64_t bits = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      bits = (bits << 10) | static_cast<std::uint64_t>(kCode[bytes[i + j] >> 4]) << 5 |
             kCode[bytes[i + j] & 0x0F];
    }
    for (int j = 4; j >= 0; --j) out += static_cast<char>((bits >> (8 * j)) & 0xFF);
  }
}

bool DecodeGcr(const std::uint8_t* gcr, std::size_t count, std::uint8_t* out) {
  bool valid = true;
  for (std::size_t i = 0; i + 5 <= count; i += 5) {
    std::uint64_t bits = 0;
    for (std::size_t j = 0; j < 5; ++j) bits = (bits << 8) | gcr[i + j];
    for (int j = 0; j < 8; ++j) {
      const std::uint8_t n = kDecode[(bits >> (35 - 5 * j)) & 0x1F];
      // A bad group makes the result false, but decoding goes on, so the rest of the block still
      // comes out.
      if (n == 0xFF) valid = false;
      const std::size_t at = i / 5 * 4 + static_cast<std::size_t>(j / 2);
      const std::uint8_t nybble = n == 0xFF ? 0 : n;
      // Groups j and j + 1 form one byte. The even group sets the high nybble and overwrites
      // whatever `out` held; the odd group ORs in the low nybble.
      out[at] = static_cast<std::uint8_t>(j % 2 == 0 ? nybble << 4 : (out[at] | nybble));
    }
  }
  return valid;
}

std::string EncodeHeader(const HeaderFields& h) {
  const std::uint8_t checksum =
      static_cast<std::uint8_t>(h.sector ^ h.track ^ h.id2 ^ h.id1 ^ h.checksumXor);
  const std::uint8_t bytes[8] = {h.blockId, checksum, h.sector, h.track, h.id2, h.id1, 0x0F, 0x0F};
  std::string out;
  EncodeGcr(bytes, 8, out);
  return out;
}

std::string EncodeDataBlock(const std::uint8_t* data256, std::uint8_t blockId,
                            std::uint8_t checksumXor) {
  // The two bytes after the checksum stay zero from value-initialisation, padding the 258 bytes to
  // 260, a multiple of four.
  std::array<std::uint8_t, 260> bytes{};
  bytes[0] = blockId;
  std::uint8_t checksum = checksumXor;
  for (std::size_t i = 0; i < 256; ++i) {
    bytes[1 + i] = data256[i];
    checksum = static_cast<std::uint8_t>(checksum ^ data256[i]);
  }
  bytes[257] = checksum;
  std::string out;
  EncodeGcr(bytes.data(), bytes.size(), out);
  return out;
}

}  // namespace sim::disk
