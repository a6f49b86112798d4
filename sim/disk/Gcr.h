// The 1541's group code: every nybble becomes five bits, so that no more than two zero bits
// and no more than eight one bits ever follow each other in recorded data; ten or more ones
// can only be a sync mark. Four bytes become five GCR bytes, high nybble first, MSB first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim::disk {

// Encodes `count` bytes (a multiple of 4) into count / 4 * 5 GCR bytes, appended to `out`.
void EncodeGcr(const std::uint8_t* bytes, std::size_t count, std::string& out);

// Decodes `count` GCR bytes (a multiple of 5) into count / 5 * 4 bytes at `out`. False when
// any five-bit group is not a code; such groups decode as 0.
bool DecodeGcr(const std::uint8_t* gcr, std::size_t count, std::uint8_t* out);

// The block images the drive's format writes: a header (block ID $08, checksum, sector,
// track, second and first ID character, $0F, $0F) as 10 GCR bytes, and a data block
// (block ID $07, 256 bytes, checksum, $00, $00) as 325 GCR bytes. The checksums are the XOR
// of the fields they cover; `damage` values change what a damaged block carries.
struct HeaderFields {
  std::uint8_t blockId = 0x08;
  std::uint8_t track = 0, sector = 0;
  std::uint8_t id1 = 0, id2 = 0;  // first and second ID character
  std::uint8_t checksumXor = 0;   // XORed into the correct checksum (0: correct)
};
std::string EncodeHeader(const HeaderFields& h);

std::string EncodeDataBlock(const std::uint8_t* data256, std::uint8_t blockId = 0x07,
                            std::uint8_t checksumXor = 0);

constexpr std::size_t kHeaderGcrBytes = 10;
constexpr std::size_t kDataGcrBytes = 325;

}  // namespace sim::disk
