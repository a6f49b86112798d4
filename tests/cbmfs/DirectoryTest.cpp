/*
 * Checks ReadDirectory, RenameDisk and the empty-image builder against hand-built directory
 * blocks. Each test edits raw image bytes, writes them to a temporary .d64 and reads them back
 * through ImageMedium, or serves blocks from an in-memory drive through InstallDriveOpener. The
 * fixture resets the status before and after each test and removes any installed drive opener. The
 * tests cover entry fields, chains that loop or point off the disk, media that cannot be read, the
 * critical-section hooks, and 1571 and 1581 layouts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/DiskHeader.h"
#include "media/bam/Bam1581.h"
#include "media/OpenMedium.h"
#include "model/FileType.h"
#include "platform/Critical.h"
#include "support/Images.h"
#include "support/MemFloppy.h"
#include "support/TempDir.h"

namespace {

// Writes a directory slot: type byte, first block, name and size.
void PutEntry(std::uint8_t* block, int slot, std::uint8_t type, const std::string& name,
              int blocks, int track = 17, int sector = 0) {
  // Each 256-byte directory block holds eight 32-byte slots. Byte 2 is the type, bytes 3 and 4 are
  // the first track and sector, and the name fills 16 bytes from offset 5, padded with 0xA0.
  std::uint8_t* e = block + slot * 32;
  e[2] = type;
  e[3] = static_cast<std::uint8_t>(track);
  e[4] = static_cast<std::uint8_t>(sector);
  std::string padded = name;
  padded.resize(16, static_cast<char>(0xA0));
  std::memcpy(e + 5, padded.data(), 16);
  // The block count is stored low byte first, so 1000 becomes 0xE8 at 0x1E and 0x03 at 0x1F.
  e[0x1E] = static_cast<std::uint8_t>(blocks & 0xFF);
  e[0x1F] = static_cast<std::uint8_t>(blocks >> 8);
}

// Bytes 0 and 1 of a block name the next block in its chain; track 0 ends the chain.
void Link(std::uint8_t* block, int track, int sector) {
  block[0] = static_cast<std::uint8_t>(track);
  block[1] = static_cast<std::uint8_t>(sector);
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    image = EmptyImageBytes(0, "MY DISK", "AB");
  }
  void TearDown() override {
    SetStatus(0);
    InstallDriveOpener(nullptr);
  }
  // Writes the current bytes first, so edits made to `image` since the last read show up in the
  // listing.
  std::unique_ptr<TDirectory> Read() {
    WriteBytes(dir.Path("d.d64"), image);
    return ReadDirectory(ImageMedium(dir.Path("d.d64")));
  }
  std::vector<std::string> Names(const TDirectory& d) {
    std::vector<std::string> names;
    for (const auto& e : d.Entries) names.push_back(e->Name);
    return names;
  }
  TempDir dir;
  std::string image;
};

// Block 18/1 links to 18/4, which ends the chain, so the listing covers slots in both blocks, in
// disk order.
TEST_F(DirectoryTest, EntriesInDiskOrderWithTheirFields) {
  std::uint8_t* d1 = BlockAt(image, 18, 1);
  PutEntry(d1, 0, 0x82, "FIRST", 12, 17, 0);
  // A type byte of 0 marks the slot free, and the listing leaves it out.
  PutEntry(d1, 1, 0x00, "GONE", 3);  // a free slot
  PutEntry(d1, 2, 0x02, "OPEN", 1);  // never closed
  PutEntry(d1, 3, 0xC1, "SIXTEEN CHARS!!!", 1000);
  // Offset 0x15 of a slot is where the listing's Extra bytes begin.
  d1[3 * 32 + 0x15] = 0x11;  // first of the nine extra bytes
  Link(d1, 18, 4);
  std::uint8_t* d4 = BlockAt(image, 18, 4);
  Link(d4, 0, 0xFF);
  PutEntry(d4, 7, 0x84, "LAST", 2);
  auto listing = Read();
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(listing->Header, "MY DISK");
  EXPECT_EQ(listing->DiskId, "AB 2A");
  EXPECT_EQ(listing->BlocksFree, 664);
  ASSERT_EQ(Names(*listing),
            (std::vector<std::string>{"FIRST", "OPEN", "SIXTEEN CHARS!!!", "LAST"}));
  const TDirEntry& first = listing->Entries.At(0);
  EXPECT_EQ(first.Blocks, 12);
  EXPECT_EQ(first.FileType, ftype::Prg);
  EXPECT_EQ(first.Flags, 0);
  EXPECT_EQ(first.Track, 17);
  EXPECT_EQ(first.DirTrack, 18);
  // DirTrack, DirSector and DirIndex record the block and slot each entry was read from.
  EXPECT_EQ(first.DirSector, 1);
  EXPECT_EQ(first.DirIndex, 0);
  EXPECT_EQ(listing->Entries.At(1).Flags, eflag::NotClosed);
  const TDirEntry& locked = listing->Entries.At(2);
  EXPECT_EQ(locked.Flags, eflag::Locked);
  EXPECT_EQ(locked.FileType, ftype::Seq);
  EXPECT_EQ(locked.Blocks, 1000);
  EXPECT_EQ(locked.Extra[0], 0x11);
  const TDirEntry& last = listing->Entries.At(3);
  EXPECT_EQ(last.FileType, ftype::Rel);
  EXPECT_EQ(last.DirSector, 4);
  EXPECT_EQ(last.DirIndex, 7);
}

TEST_F(DirectoryTest, SixteenCharacterDiskName) {
  std::memcpy(BlockAt(image, 18, 0) + 0x90, "ABCDEFGHIJKLMNOP", 16);
  auto listing = Read();
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->Header, "ABCDEFGHIJKLMNOP");
}

TEST_F(DirectoryTest, BrokenChainsEndTheWalk) {
  struct Case {
    const char* what;
    int linkTrack, linkSector;
    std::size_t entries;
  };
  // Every case links block 18/5 somewhere invalid or already visited; the walk keeps both entries
  // read so far and does not set an error.
  const Case cases[] = {
      {"loop back to the first block", 18, 1, 2},
      {"loop to itself", 18, 5, 2},
      {"track beyond the disk", 99, 0, 2},
      {"sector beyond the track", 18, 19, 2},
  };
  for (const Case& c : cases) {
    image = EmptyImageBytes();
    std::uint8_t* d1 = BlockAt(image, 18, 1);
    PutEntry(d1, 0, 0x82, "A", 1);
    Link(d1, 18, 5);
    std::uint8_t* d5 = BlockAt(image, 18, 5);
    PutEntry(d5, 0, 0x82, "B", 1);
    Link(d5, c.linkTrack, c.linkSector);
    auto listing = Read();
    ASSERT_NE(listing, nullptr) << c.what;
    EXPECT_EQ(listing->Entries.Count(), c.entries) << c.what;
    EXPECT_EQ(GetStatus(), 0) << c.what;
  }
}

TEST_F(DirectoryTest, UnreadableMedium) {
  EXPECT_EQ(ReadDirectory(ImageMedium(dir.Path("none.d64"))), nullptr);
  // A missing image gives no listing and status 105.
  EXPECT_EQ(GetStatus(), 105);
  SetStatus(0);
  // At 1000 bytes the image holds no complete block.
  image.resize(1000);  // no reachable block: an empty listing
  auto listing = Read();
  ASSERT_NE(listing, nullptr);
  EXPECT_TRUE(listing->Entries.Empty());
  EXPECT_EQ(listing->BlocksFree, 0);
}

// The enter hook counts entries. With key off, a successful read and a failing read each enter
// once, and CriticalDepth returning to 0 shows the failing path leaves as well; with key off
// false, nothing is entered.
TEST_F(DirectoryTest, CriticalSectionOnlyWithKeyOffAndAlwaysLeft) {
  int entered = 0;
  platform::SetCriticalHooks([&] { ++entered; }, [] {});
  platform::SetKeyOff(true);
  ASSERT_NE(Read(), nullptr);
  EXPECT_EQ(ReadDirectory(ImageMedium(dir.Path("none.d64"))), nullptr);
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(platform::CriticalDepth(), 0);
  platform::SetKeyOff(false);
  ASSERT_NE(Read(), nullptr);
  EXPECT_EQ(entered, 2);
  platform::SetCriticalHooks(nullptr, nullptr);
}

TEST_F(DirectoryTest, RenameDiskKeepsIdAndPads) {
  WriteBytes(dir.Path("d.d64"), image);
  // The lowercase name is stored uppercased, padded with 0xA0 through 0x9F, and the ID at 0xA2
  // stays unchanged.
  ASSERT_TRUE(RenameDisk(ImageMedium(dir.Path("d.d64")), "new name"));
  std::string bytes = ReadBytes(dir.Path("d.d64"));
  const std::uint8_t* bam = BlockAt(bytes, 18, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bam + 0x90), 8), "NEW NAME");
  EXPECT_EQ(bam[0x98], 0xA0);
  EXPECT_EQ(bam[0x9F], 0xA0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bam + 0xA2), 2), "AB");
  EXPECT_FALSE(RenameDisk(ImageMedium(dir.Path("none.d64")), "X"));
  EXPECT_EQ(GetStatus(), 105);
}

TEST_F(DirectoryTest, EmptyImageLayout) {
  std::string img = EmptyImageBytes(0, "NAME", "I");
  // 683 blocks of 256 bytes make 174848.
  ASSERT_EQ(img.size(), 174848u);
  const std::uint8_t* bam = BlockAt(img, 18, 0);
  EXPECT_EQ(bam[0], 18);
  EXPECT_EQ(bam[1], 1);
  EXPECT_EQ(bam[2], 0x41);
  EXPECT_EQ(bam[0x94], 0xA0);
  EXPECT_EQ(bam[0xA2], 'I');
  EXPECT_EQ(bam[0xA3], ' ');  // a short ID is padded with a blank
  EXPECT_EQ(bam[0xA4], 0xA0);
  EXPECT_EQ(bam[0xA5], '2');
  EXPECT_EQ(bam[0xA6], 'A');
  EXPECT_EQ(bam[0xAA], 0xA0);
  EXPECT_EQ(bam[0xAB], 0x00);
  EXPECT_EQ(BlockAt(img, 18, 1)[0], 0);
  EXPECT_EQ(BlockAt(img, 18, 1)[1], 0xFF);
  // With flags 0x50 the image has 40 tracks: (683 + 85) * 256 = 196608.
  EXPECT_EQ(EmptyImageBytes(0x50).size(), 196608u);
}

TEST_F(DirectoryTest, DriveForms1581And1571) {
  // A 1581 from memory: free blocks leave out track 40, the chain starts at 40/3.
  auto d81 = std::make_unique<MemFloppy<TFloppy1581>>(1581);
  // A copy of the shared map pointer, kept before d81 is moved away, so the blocks can still be
  // filled.
  auto blocks81 = d81->blocks;
  {
    TBlockBuf b1, b2;
    bam1581::Init(b1.Data, b2.Data);
    (*blocks81)[{40, 1}] = b1.Data;
    (*blocks81)[{40, 2}] = b2.Data;
    std::array<std::uint8_t, 256> header{};
    std::memcpy(header.data() + 4, "DISK81\xA0", 7);
    (*blocks81)[{40, 0}] = header;
    std::array<std::uint8_t, 256> dir3{};
    dir3[1] = 0xFF;
    PutEntry(dir3.data(), 0, 0x82, "ON 1581", 5);
    (*blocks81)[{40, 3}] = dir3;
  }
  std::unique_ptr<TFloppy1541> pending81 = std::move(d81);
  // The opener hands the prepared drive over by moving it out, so only the first open receives it.
  InstallDriveOpener([&](std::uint8_t, std::uint16_t) { return std::move(pending81); });
  auto listing = ReadDirectory(DriveMedium(8, 1));
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->Header, "DISK81");
  // 80 tracks of 40 sectors, less track 40: 3200 - 40 = 3160.
  EXPECT_EQ(listing->BlocksFree, 3160);
  ASSERT_EQ(Names(*listing), (std::vector<std::string>{"ON 1581"}));

  // A double-sided 1571: free blocks leave out tracks 18 and 53.
  auto d71 = std::make_unique<MemFloppy<TFloppy1571>>(1571);
  {
    std::string img = EmptyImageBytes();
    std::array<std::uint8_t, 256> bam{};
    std::memcpy(bam.data(), BlockAt(img, 18, 0), 256);
    bam[3] = 0x80;
    for (int t = 36; t <= 70; ++t) {
      // Side two's count for track t sits at 0xDD + t - 36 and copies track t - 35's count, so
      // side two matches side one, with 0 for track 53 as for 18.
      bam[static_cast<std::size_t>(0xDD + t - 36)] =
          static_cast<std::uint8_t>(t == 53 ? 0 : bam[static_cast<std::size_t>(4 * (t - 35))]);
    }
    // 0xDD + 17 = 0xEE is track 53's count.
    bam[0xEE] = 7;  // even a count on track 53 is not free space
    (*d71->blocks)[{18, 0}] = bam;
    std::array<std::uint8_t, 256> dir1{};
    dir1[1] = 0xFF;
    (*d71->blocks)[{18, 1}] = dir1;
  }
  std::unique_ptr<TFloppy1541> pending71 = std::move(d71);
  InstallDriveOpener([&](std::uint8_t, std::uint16_t) { return std::move(pending71); });
  listing = ReadDirectory(DriveMedium(8, 0x101));
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->BlocksFree, 664 + 664);
}

}  // namespace
