#include "media/GcrDecode.h"

namespace {

constexpr std::array<std::uint8_t, 16> kCodes = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                                 0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};

constexpr std::array<std::uint8_t, 32> Table(bool high) {
  std::array<std::uint8_t, 32> t{};
  t.fill(kInvalidCode);
  for (std::size_t n = 0; n < kCodes.size(); ++n) {
    t[kCodes[n]] = static_cast<std::uint8_t>(high ? n << 4 : n);
  }
  return t;
}

// Decodes GCR bytes into `count` bytes (a multiple of 4); `bad[i]` tells whether byte i
// had an invalid code.
template <std::size_t N>
void Decode(const std::uint8_t* gcr, std::array<std::uint8_t, N>& out, std::array<bool, N>& bad) {
  for (std::size_t group = 0; group < N / 4; ++group) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 5; ++i) bits = bits << 8 | gcr[5 * group + i];
    for (std::size_t i = 0; i < 4; ++i) {
      const auto high = static_cast<std::size_t>(bits >> (35 - 10 * i) & 0x1F);
      const auto low = static_cast<std::size_t>(bits >> (30 - 10 * i) & 0x1F);
      const std::uint8_t h = kGcrHighNibble[high], l = kGcrLowNibble[low];
      bad[4 * group + i] = h == kInvalidCode || l == kInvalidCode;
      out[4 * group + i] = static_cast<std::uint8_t>((h == kInvalidCode ? 0 : h) |
                                                     (l == kInvalidCode ? 0 : l));
    }
  }
}

}  // namespace

const std::array<std::uint8_t, 32> kGcrHighNibble = Table(true);
const std::array<std::uint8_t, 32> kGcrLowNibble = Table(false);

void DecodeSector(const RawSector& raw, TBlockBuf& block, int& track, int& sector) {
  using namespace rawsector;
  std::array<std::uint8_t, kDataBytes> dataGcr{};
  std::copy(raw.begin(), raw.begin() + kSectorAt, dataGcr.begin());
  std::copy(raw.begin() + kTailAt, raw.end(), dataGcr.begin() + kSectorAt);
  std::array<std::uint8_t, kHeaderBytes> headerGcr{};
  for (std::size_t k = 0; k < kHeaderBytes; ++k) headerGcr[k] = raw[kHeaderAt + 9 - k];

  std::array<std::uint8_t, 260> data{};
  std::array<bool, 260> dataBad{};
  Decode(dataGcr.data(), data, dataBad);
  std::array<std::uint8_t, 8> header{};
  std::array<bool, 8> headerBad{};
  Decode(headerGcr.data(), header, headerBad);

  block.Count = 256;
  std::copy(data.begin() + 1, data.begin() + 257, block.Data.begin());
  sector = header[2];
  track = header[3];

  std::uint8_t sum = 0;
  bool invalid = false;
  for (std::size_t i = 1; i <= 257; ++i) invalid = invalid || dataBad[i];
  for (std::size_t i = 1; i <= 256; ++i) sum ^= data[i];
  if (dataBad[0] || data[0] != 0x07) {
    block.Status = 4;
  } else if (invalid) {
    block.Status = 16;
  } else if (sum != data[257]) {
    block.Status = 5;
  } else if (headerBad[0] || header[0] != 0x08) {
    block.Status = 2;
  } else if (headerBad[1] || headerBad[2] || headerBad[3] || headerBad[4] || headerBad[5]) {
    block.Status = 16;
  } else if ((header[2] ^ header[3] ^ header[4] ^ header[5]) != header[1]) {
    block.Status = 9;
  } else {
    block.Status = 1;
  }
}

void EncodeGcr(const std::uint8_t* bytes, std::size_t count, std::uint8_t* gcr) {
  for (std::size_t group = 0; group < count / 4; ++group) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::uint8_t b = bytes[4 * group + i];
      bits = bits << 10 | static_cast<std::uint64_t>(kCodes[b >> 4]) << 5 | kCodes[b & 0x0F];
    }
    for (std::size_t i = 0; i < 5; ++i) {
      gcr[5 * group + i] = static_cast<std::uint8_t>(bits >> (32 - 8 * i));
    }
  }
}
