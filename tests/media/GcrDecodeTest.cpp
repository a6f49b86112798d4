// Decoding raw sector records: a good sector, and each kind of damage the drive's GCR can
// carry, with the status it must give.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "media/GcrDecode.h"

namespace {

struct Fields {
  // The defaults describe an undamaged sector on track 18, sector 5; each case changes one field
  // or one GCR byte.
  std::uint8_t headerId = 0x08, dataId = 0x07;
  int track = 18, sector = 5;
  bool badHeaderSum = false, badDataSum = false;
};

std::array<std::uint8_t, 256> Pattern() {
  std::array<std::uint8_t, 256> d{};
  // Since 37 is odd, i x 37 + 11 mod 256 takes each byte value exactly once over the 256
  // positions.
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return d;
}

// The record the track reader would send for a sector written with `f`.
RawSector Record(const Fields& f) {
  const auto data = Pattern();
  // The block holds the ID, 256 data bytes, an XOR checksum at 257 and two zero bytes, so 260
  // bytes encode into 260 / 4 x 5 = 325 GCR bytes.
  std::array<std::uint8_t, 260> block{};
  block[0] = f.dataId;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    block[i + 1] = data[i];
    sum ^= data[i];
  }
  block[257] = static_cast<std::uint8_t>(sum ^ (f.badDataSum ? 0x01 : 0));
  const auto t = static_cast<std::uint8_t>(f.track), s = static_cast<std::uint8_t>(f.sector);
  const std::uint8_t id1 = 'A', id2 = 'B';
  // The header checksum is the XOR of sector, track and both ID bytes; flipping bit 4 makes it
  // wrong while leaving the other fields intact.
  const std::array<std::uint8_t, 8> header = {
      f.headerId, static_cast<std::uint8_t>(s ^ t ^ id2 ^ id1 ^ (f.badHeaderSum ? 0x10 : 0)),
      s, t, id2, id1, 0x0F, 0x0F};
  std::array<std::uint8_t, 325> dataGcr{};
  std::array<std::uint8_t, 10> headerGcr{};
  EncodeGcr(block.data(), block.size(), dataGcr.data());
  EncodeGcr(header.data(), header.size(), headerGcr.data());
  RawSector raw{};
  std::copy(dataGcr.begin(), dataGcr.begin() + 256, raw.begin());
  raw[rawsector::kSectorAt] = s;
  // The header GCR is stored reversed, so its byte k lands at kHeaderAt + 9 - k.
  for (std::size_t k = 0; k < 10; ++k) raw[rawsector::kHeaderAt + 9 - k] = headerGcr[k];
  // The last 325 - 256 = 69 data GCR bytes go after the header, at kTailAt.
  std::copy(dataGcr.begin() + 256, dataGcr.end(), raw.begin() + rawsector::kTailAt);
  return raw;
}

TEST(GcrDecode, TablesInvertTheCode) {
  // The worked example of a header: track 18, sector 0, ID "AB".
  const std::array<std::uint8_t, 8> header = {0x08, 0x11, 0x00, 0x12, 0x42, 0x41, 0x0F, 0x0F};
  std::array<std::uint8_t, 10> gcr{};
  EncodeGcr(header.data(), header.size(), gcr.data());
  EXPECT_EQ(gcr, (std::array<std::uint8_t, 10>{0x52, 0x56, 0xB5, 0x29, 0x72, 0x74, 0x9C, 0xB5,
                                                0x55, 0x55}));
  int valid = 0;
  // Of the 32 five-bit codes, 16 decode; the high-nibble table must be the low one shifted left by
  // 4, so both halves of a byte use one code set.
  for (std::size_t c = 0; c < 32; ++c) {
    if (kGcrLowNibble[c] == kInvalidCode) continue;
    ++valid;
    EXPECT_EQ(kGcrHighNibble[c], kGcrLowNibble[c] << 4);
  }
  EXPECT_EQ(valid, 16);
}

TEST(GcrDecode, DamageGivesItsStatus) {
  struct Case {
    const char* what;
    std::function<void(Fields&, RawSector&)> damage;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"good", [](Fields&, RawSector&) {}, 1},
      {"data block ID 0", [](Fields& f, RawSector&) { f.dataId = 0x00; }, 4},
      {"data checksum", [](Fields& f, RawSector&) { f.badDataSum = true; }, 5},
      {"header checksum", [](Fields& f, RawSector&) { f.badHeaderSum = true; }, 9},
      {"header ID 0", [](Fields& f, RawSector&) { f.headerId = 0x00; }, 2},
      // 0x00 holds the invalid codes 00000 in the middle of the data.
      {"invalid code in the data", [](Fields&, RawSector& r) { r[100] = 0x00; }, 16},
      {"invalid code in the last GCR bytes", [](Fields&, RawSector& r) { r[330] = 0x00; }, 16},
      {"invalid code in the header", [](Fields&, RawSector& r) { r[rawsector::kHeaderAt + 9 - 3] = 0x00; }, 16},
      {"invalid code beats a bad checksum",
       [](Fields& f, RawSector& r) {
         f.badDataSum = true;
         r[200] = 0x00;
       },
       16},
      {"the ID before anything", [](Fields& f, RawSector&) { f.dataId = 0x08; }, 4},
      {"damaged header with damaged data", [](Fields& f, RawSector&) {
         f.badHeaderSum = true;
         f.badDataSum = true;
       }, 5},
  };
  for (const Case& c : cases) {
    Fields f;
    RawSector probe{};
    // The throwaway probe absorbs any byte damage, so this call applies only the field changes
    // that Record then encodes.
    c.damage(f, probe);  // field damage first
    RawSector raw = Record(f);
    // The second call damages the encoded bytes; by now its field changes no longer matter.
    c.damage(f, raw);     // then damage to the GCR bytes
    TBlockBuf block;
    int track = 0, sector = 0;
    DecodeSector(raw, block, track, sector);
    EXPECT_EQ(block.Status, c.status) << c.what;
    EXPECT_EQ(block.Count, 256) << c.what;
    // For a good sector and for either checksum error the data still decodes to the pattern.
    if (c.status == 1 || c.status == 9 || c.status == 5) {
      EXPECT_EQ(block.Data, Pattern()) << c.what;
    }
    // After an invalid code, the track and sector are not checked.
    if (c.status != 16) {
      EXPECT_EQ(track, 18) << c.what;
      EXPECT_EQ(sector, 5) << c.what;
    }
  }
}

}  // namespace
