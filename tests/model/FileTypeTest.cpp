#include <gtest/gtest.h>

#include "model/FileType.h"

namespace {

TEST(FileType, NamesShownAndInPcNames) {
  struct Case {
    std::uint16_t code;
    const char* shown;
    const char* inPcName;
  };
  const Case cases[] = {
      {0, "???", "PRG"},   {1, "DRV", "DRV"},   {2, "DIR", "DIR"},   {3, "DOS", "PRG"},
      {4, "???", "PRG"},   {5, "PRG", "PRG"},   {6, "SEQ", "SEQ"},   {7, "USR", "USR"},
      {8, "DEL", "DEL"},   {9, "REL", "REL"},   {10, "CBM", "CBM"},  {11, "FRO", "FRO"},
      {12, "???", "PRG"},  {200, "???", "PRG"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeName(c.code, true), c.shown) << "code " << c.code;
    EXPECT_EQ(TypeName(c.code, false), c.inPcName) << "code " << c.code;
  }
}

TEST(FileType, CommodoreTypeByteRoundTrip) {
  EXPECT_EQ(FileTypeFromCbm(0x82), ftype::Prg);
  EXPECT_EQ(FlagsFromCbm(0x82), 0);
  EXPECT_EQ(FlagsFromCbm(0x02), eflag::NotClosed);
  EXPECT_EQ(FlagsFromCbm(0xC1), eflag::Locked);
  EXPECT_EQ(FileTypeFromCbm(0x87), ftype::Unknown);
  EXPECT_EQ(CbmTypeByte(ftype::Seq, eflag::Locked), 0xC1);
  EXPECT_EQ(CbmTypeByte(ftype::Prg, eflag::NotClosed), 0x02);
  EXPECT_EQ(CbmTypeByte(ftype::Frozen, 0), 0x86);
  EXPECT_EQ(CbmTypeByte(ftype::PcFile, 0), 0x80);  // anything else writes as DEL
  for (int type = 0; type < 7; ++type) {
    auto byte = static_cast<std::uint8_t>(0x80 | type);
    if (type == 5) continue;  // a partition cannot be written back
    EXPECT_EQ(CbmTypeByte(FileTypeFromCbm(byte), FlagsFromCbm(byte)), byte) << type;
  }
}

}  // namespace
