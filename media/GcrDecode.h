// Sectors as the track reader sends them, undecoded, and their decoding on the PC. A raw
// record is 336 bytes: the first 256 GCR bytes of the data block, the sector number the
// drive found (0xF0 or more: no further wanted sector could be found), the 10 GCR bytes of
// the header last byte first, and the data block's other 69 GCR bytes.
//
// Commodore GCR writes every nibble as a 5-bit code; 5 GCR bytes carry 4 bytes. A header
// holds 0x08, its checksum, sector, track, ID byte 2, ID byte 1 (and two filler bytes); a
// data block 0x07, 256 data bytes, their checksum (and two filler bytes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/BlockBuf.h"

namespace rawsector {
constexpr std::size_t kSize = 336;
constexpr std::size_t kSectorAt = 256;
constexpr std::size_t kHeaderAt = 257;  // header GCR byte k at kHeaderAt + 9 - k
constexpr std::size_t kTailAt = 267;    // data block GCR bytes 256..324
constexpr std::size_t kHeaderBytes = 10;
constexpr std::size_t kDataBytes = 325;
// A sector number from this value up reports that no further wanted sector was found.
constexpr std::uint8_t kNotFound = 0xF0;
}  // namespace rawsector

using RawSector = std::array<std::uint8_t, rawsector::kSize>;

// The two decoding tables: a 5-bit code to its nibble as the high and as the low nibble of
// a byte; kInvalidCode for the 16 codes that stand for no nibble.
constexpr std::uint8_t kInvalidCode = 0xFF;
extern const std::array<std::uint8_t, 32> kGcrHighNibble;
extern const std::array<std::uint8_t, 32> kGcrLowNibble;

// Decodes `raw` into `block` (Count 256, the data even when damaged) and gives the track
// and sector named in its header. Status: 1 good; 4 the data block's ID is not 0x07; 16 an
// invalid GCR code in the data block or in the header's fields; 5 data checksum wrong;
// 2 the header's ID is not 0x08; 9 header checksum wrong (the header counts only when the
// data block was good).
void DecodeSector(const RawSector& raw, TBlockBuf& block, int& track, int& sector);

// Encodes `count` bytes (a multiple of 4) as GCR: the drive's format, for tests and tools.
void EncodeGcr(const std::uint8_t* bytes, std::size_t count, std::uint8_t* gcr);
