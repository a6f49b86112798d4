/*
 * Checks how a .d64 file is read as a 1541 disk. The file's size picks 35 or 40 tracks and whether
 * an error-byte area follows. Each track and sector maps to a fixed 256-byte offset, with its
 * status taken from the error area. Writes land in place without growing the file. Each test
 * writes a pattern image through the fixture's Open, lets OpenMedium build the device, and then
 * inspects the TD64Image fields, the blocks read, or the file's bytes.
 */
#include <gtest/gtest.h>

#include "platform/Status.h"
#include "media/D64Image.h"
#include "media/OpenMedium.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

// An image whose bytes are their own offset (mod 251), so any wrong offset shows.
std::string PatternImage(std::size_t size) {
  std::string bytes(size, '\0');
  // Since 256 mod 251 is 5, block n starts with pattern value 5n mod 251, so neighbouring blocks
  // start with different bytes and a block read from the wrong place shows at once.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::uint8_t PatternAt(std::size_t offset) { return static_cast<std::uint8_t>(offset % 251); }

class D64ImageTest : public ::testing::Test {
 protected:
  // Status is a shared value that several tests assert on, so it is cleared before and after each
  // one.
  void SetUp() override { SetStatus(0); }
  void TearDown() override { SetStatus(0); }
  // Writes a fresh pattern image of the given size and opens it read-only unless readOnly is 0.
  std::unique_ptr<TFloppy1541> Open(std::size_t size, std::uint8_t readOnly = 1) {
    WriteBytes(dir.Path("img.d64"), PatternImage(size));
    return OpenMedium(ImageMedium(dir.Path("img.d64")), readOnly);
  }
  // Declared after the methods that use it, but every Open writes to the same img.d64, so each
  // call replaces the previous image.
  TempDir dir;
};

TEST_F(D64ImageTest, VariantsBySize) {
  struct Case {
    std::size_t size;
    int maxTrack;
    std::uint32_t errorOffset;
    const char* label;
  };
  // Only four exact sizes are recognised: 174848 is 683 blocks of 256 bytes, 175531 adds one error
  // byte per block, 196608 is 768 blocks, and 197376 adds 768 error bytes; one byte over, as
  // 174849, is unknown.
  const Case cases[] = {
      {174848, 35, 0, "[35      ]"},
      {175531, 35, 174848, "[35+error]"},
      {196608, 40, 0, "[40      ]"},
      {197376, 40, 196608, "[40+error]"},
      {1000, 0, 0, "[unknown ]"},
      {174849, 0, 0, "[unknown ]"},
      {0, 0, 0, "[unknown ]"},
  };
  for (const Case& c : cases) {
    auto device = Open(c.size);
    ASSERT_NE(device, nullptr) << c.size;
    auto& image = static_cast<TD64Image&>(*device);
    EXPECT_EQ(image.MaxTrack, c.maxTrack) << c.size;
    EXPECT_EQ(image.ErrorInfoOffset, c.errorOffset) << c.size;
    // An unknown size still opens as a 1541 device, only with MaxTrack 0.
    EXPECT_EQ(image.DriveType, 1541);
    EXPECT_EQ(D64VariantLabel(static_cast<std::int64_t>(c.size)), c.label);
  }
}

TEST_F(D64ImageTest, BlocksAndErrorBytesAtTheirOffsets) {
  struct Case {
    std::size_t size;
    int track, sector;
    std::size_t dataOffset;
    int statusOffset;  // -1: no error area, status 1
  };
  // Offsets follow the block number. Block 18/0 comes after 17 tracks of 21 sectors, so it is
  // block 357 at 357 x 256 = 91392. Block 35/16 is the last of 683 blocks, number 682, with its
  // error byte at 174848 + 682 = 175530. Block 36/0 of a 40-track image is block 683, so its error
  // byte is at 196608 + 683 = 197291.
  const Case cases[] = {
      {174848, 18, 0, 91392, -1},
      {174848, 18, 1, 91648, -1},
      {175531, 1, 0, 0, 174848},
      {175531, 35, 16, 682 * 256, 175530},
      {197376, 36, 0, 174848, 197291},
      {197376, 40, 16, 767 * 256, 197375},
  };
  for (const Case& c : cases) {
    auto device = Open(c.size);
    ASSERT_NE(device, nullptr);
    TBlockBuf b;
    ASSERT_TRUE(device->GetBlock(static_cast<std::int16_t>(c.track),
                                 static_cast<std::int16_t>(c.sector), b));
    EXPECT_EQ(b.Count, 256);
    EXPECT_EQ(b.Data[0], PatternAt(c.dataOffset)) << c.track << "/" << c.sector;
    EXPECT_EQ(b.Data[255], PatternAt(c.dataOffset + 255));
    // Without an error area every block reads with status 1; with one, the status is the image
    // byte at that block's error offset.
    EXPECT_EQ(b.Status, c.statusOffset < 0 ? 1 : PatternAt(std::size_t(c.statusOffset)));
  }
}

TEST_F(D64ImageTest, OutOfRangeBlocks) {
  auto device = Open(174848, 0);
  ASSERT_NE(device, nullptr);
  TBlockBuf b;
  EXPECT_FALSE(device->GetBlock(18, 19, b));
  EXPECT_EQ(GetStatus(), 0);  // a read beyond the track only fails
  EXPECT_FALSE(device->GetBlock(36, 0, b));
  EXPECT_FALSE(device->GetBlock(1, -1, b));
  EXPECT_EQ(GetStatus(), 0);
  // A write to a track past MaxTrack fails quietly, while a write past the last sector of a valid
  // track also sets status 107.
  EXPECT_FALSE(device->PutBlock(36, 0, b));
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_FALSE(device->PutBlock(18, 19, b));
  EXPECT_EQ(GetStatus(), 107);

  SetStatus(0);
  // A 1000-byte file opens but has no tracks, so every block access and the BAM read fail.
  auto unknown = Open(1000, 0);
  ASSERT_NE(unknown, nullptr);
  EXPECT_FALSE(unknown->GetBlock(1, 0, b));
  EXPECT_FALSE(unknown->PutBlock(1, 0, b));
  EXPECT_FALSE(unknown->ReadBAM());
}

TEST_F(D64ImageTest, PutBlockWritesDataAndErrorByteInPlace) {
  auto device = Open(175531, 0);
  ASSERT_NE(device, nullptr);
  TBlockBuf b;
  b.Count = 256;
  b.Data.fill(0xEE);
  b.Status = 5;
  ASSERT_TRUE(device->PutBlock(35, 16, b));
  // The image is closed before the file is read back, so the check sees what reached the file.
  CloseMedium(device);
  std::string bytes = ReadBytes(dir.Path("img.d64"));
  ASSERT_EQ(bytes.size(), 175531u);  // never grows
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[682 * 256]), 0xEE);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[682 * 256 + 255]), 0xEE);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[175530]), 5);
  // The byte just before the written block keeps its pattern value, so the write stayed inside its
  // own 256 bytes.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[682 * 256 - 1]), PatternAt(682 * 256 - 1));
}

TEST_F(D64ImageTest, OpenFailures) {
  // A missing file gives status 105 whether it is opened read-only or for writing.
  EXPECT_EQ(OpenMedium(ImageMedium(dir.Path("missing.d64")), 1), nullptr);
  EXPECT_EQ(GetStatus(), 105);
  SetStatus(0);
  EXPECT_EQ(OpenMedium(ImageMedium(dir.Path("missing.d64")), 0), nullptr);
  EXPECT_EQ(GetStatus(), 105);
  SetStatus(0);
  // A folder refuses write access: that counts as a write-protected image.
  EXPECT_EQ(OpenMedium(ImageMedium(dir.Root()), 0), nullptr);
  EXPECT_EQ(GetStatus(), 100);
  SetStatus(0);
  // Opened read-only, a folder gives the same status as a missing file.
  EXPECT_EQ(OpenMedium(ImageMedium(dir.Root()), 1), nullptr);
  EXPECT_EQ(GetStatus(), 105);
}

TEST_F(D64ImageTest, ExtensionOnlyOnFortyTrackFiles) {
  // Both extension tables empty: the configured 40-track layout is taken, but a 35-track
  // file cannot grow into tracks it does not hold.
  WriteBytes(dir.Path("35.d64"), EmptyImageBytes(0));
  auto d35 = OpenMedium(ImageMedium(dir.Path("35.d64"), 0x50), 1);
  ASSERT_TRUE(d35 && d35->ReadBAM());
  EXPECT_EQ(d35->MaxTrack, 35);
  EXPECT_EQ(d35->Track40Format, 0);

  std::string bytes = EmptyImageBytes(0);
  // Padding with zeros to 196608 bytes gives the size that is read as 40 tracks without an error
  // area.
  bytes.resize(196608, '\0');
  WriteBytes(dir.Path("40.d64"), bytes);
  auto d40 = OpenMedium(ImageMedium(dir.Path("40.d64"), 0x60), 1);
  ASSERT_TRUE(d40 && d40->ReadBAM());
  EXPECT_EQ(d40->MaxTrack, 40);
  EXPECT_EQ(d40->Track40Format, 32);
}

}  // namespace
