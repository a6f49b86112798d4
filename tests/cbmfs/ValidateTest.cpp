/*
 * Tests ValidateBlocks in check mode (true), which only reports and must leave the image bytes
 * unchanged, and in repair mode (false), which rebuilds the BAM, fixes counts and drops unclosed
 * entries. Most repairs are judged by writing the same files onto a second empty image and
 * comparing BAMs, relying on the same writes giving the same allocation. Edit is the one way
 * damage is applied: read the whole image, change bytes, write it back. Whole-image reading and
 * writing with error bytes, reading that stops part way, and wiping of unused bytes are tested at
 * the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "cbmfs/WholeImage.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

using Kind = ValidationReport::Kind;

class ValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    WriteBytes(path, EmptyImageBytes());
  }
  void TearDown() override { SetStatus(0); }
  // Fills the file with 'd' bytes. An empty `image` means the fixture's own image.
  void Write(const std::string& name, std::size_t size, const std::string& image = "") {
    TBlockList data = DataListFromBytes(std::string(size, 'd'));
    TDirEntry entry{.Blocks = static_cast<std::int16_t>(ChainLength(data.get())),
                    .Name = name,
                    .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(image.empty() ? path : image));
    ASSERT_EQ(GetStatus(), 0);
  }
  bool Validate(bool check) { return ValidateBlocks(ImageMedium(path), check, reports); }
  std::string Bam(const std::string& image) { return ReadBytes(image).substr(91392, 256); }
  // Applies `edit` to the image bytes.
  template <class Change>
  void Edit(Change edit) {
    std::string img = ReadBytes(path);
    edit(img);
    WriteBytes(path, img);
  }

  TempDir dir;
  std::string path = dir.Path("v.d64");
  std::vector<ValidationReport> reports;
};

TEST_F(ValidateTest, RebuildsTheBamOfTheFilesThatRemain) {
  Write("A", 3000);
  Write("B", 20000);
  Write("C", 700);
  DeleteFile(*ReadDirectory(ImageMedium(path))->Entries.At(2).Copy(), ImageMedium(path));
  // Blocks marked used that no file owns, and a file's block marked free.
  Edit([](std::string& img) {
    std::uint8_t* bam = BlockAt(img, 18, 0);
    bam[4 * 3 + 1] = 0;
    bam[4 * 17 + 1] |= 0x02;
  });
  const std::string fresh = dir.Path("fresh.d64");
  WriteBytes(fresh, EmptyImageBytes());
  Write("A", 3000, fresh);
  Write("B", 20000, fresh);

  // A wrong BAM produces no report, so the check must report nothing and change nothing. The
  // repair must then match the fresh image's BAM.
  const std::string before = ReadBytes(path);
  EXPECT_TRUE(Validate(true));
  EXPECT_EQ(ReadBytes(path), before);  // the check changes nothing
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(Validate(false));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Bam(path), Bam(fresh));
}

// The settings say nothing of 40 tracks: the image's own extension table decides.
TEST_F(ValidateTest, FilesReachingTracks36To40KeepTheirBlocksOnEitherExtension) {
  // Both flag sets use 40 tracks and differ only in where the extension table lies: 0xC0 with
  // SpeedDos40, otherwise 0xAC. 401 + 300 = 701 blocks is more than the 664 free on 35 tracks, so
  // BIG must use the extra tracks.
  for (int layout : {mflag::Tracks40 | mflag::SpeedDos40, int{mflag::Tracks40}}) {
    SCOPED_TRACE(layout);
    const std::string fresh = dir.Path("fresh40.d64");
    for (const std::string& image : {path, fresh}) {
      WriteBytes(image, EmptyImageBytes(static_cast<std::uint16_t>(layout)));
      Write("MID", 401 * 254, image);
      Write("BIG", 300 * 254, image);  // ends on track 38
    }
    Edit([layout](std::string& img) {  // a stray block on track 40 marked used
      // With four bytes per track from track 36, track 40 starts 16 bytes into the table. Its free
      // count drops by one and bit 0, sector 0, is cleared.
      const int table = (layout & mflag::SpeedDos40) ? 0xC0 : 0xAC;
      std::uint8_t* bam = BlockAt(img, 18, 0);
      bam[table + 16] -= 1;
      bam[table + 17] &= 0xFE;
    });
    const std::string before = ReadBytes(path);
    EXPECT_TRUE(Validate(true));
    EXPECT_TRUE(reports.empty()) << reports.size();
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(Validate(false));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ReadBytes(path), ReadBytes(fresh));  // counts kept, the stray block free again
  }
}

TEST_F(ValidateTest, SharedBlockIsReportedAgainstItsOwner) {
  Write("FIRST", 600);
  Write("SECOND", 600);
  auto listing = ReadDirectory(ImageMedium(path));
  const TDirEntry& first = listing->Entries.At(0);
  Edit([&](std::string& img) {
    // The second directory slot starts 32 bytes into 18/1, and bytes 3 and 4 hold its start track
    // and sector.
    std::uint8_t* second = BlockAt(img, 18, 1) + 32;
    second[3] = first.Track;  // the second file now starts inside the first
    second[4] = first.Sector;
  });
  EXPECT_TRUE(Validate(true));
  ASSERT_GE(reports.size(), 1u);
  // File numbers count from 1 in directory order. The later file is the one reported, and the
  // earlier file that reached the block first is named as its owner.
  EXPECT_EQ(reports[0].kind, Kind::SharedBlock);
  EXPECT_EQ(reports[0].fileNumber, 2);
  EXPECT_EQ(reports[0].fileName, "SECOND");
  EXPECT_EQ(reports[0].ownerNumber, 1);
  EXPECT_EQ(reports[0].ownerName, "FIRST");
}

TEST_F(ValidateTest, WrongCountsUnclosedFilesAndDelEntries) {
  Write("COUNT", 12 * 254);
  Write("OPEN", 254);
  Write("DELDIR", 1);
  Edit([](std::string& img) {
    std::uint8_t* d = BlockAt(img, 18, 1);
    // Slot 0 is COUNT, slot 1 OPEN, slot 2 DELDIR. Type 0x02 lacks the closed bit, and 0x80 is a
    // closed DEL entry.
    d[0x1E] = 10;           // says 10, has 12
    d[32 + 2] = 0x02;       // never closed
    d[64 + 2] = 0x80;       // a DEL entry pointing into the directory track
    d[64 + 3] = 18;
    d[64 + 4] = 1;
  });
  const std::string before = ReadBytes(path);
  EXPECT_TRUE(Validate(true));
  EXPECT_EQ(ReadBytes(path), before);
  // The unclosed file draws no report in check mode, yet the repair removes it.
  ASSERT_EQ(reports.size(), 2u);  // the count; the DEL entry counts 0 against its 1
  EXPECT_EQ(reports[0].kind, Kind::WrongCount);
  EXPECT_EQ(reports[0].entryCount, 10);
  EXPECT_EQ(reports[0].countedBlocks, 12);

  EXPECT_TRUE(Validate(false));
  auto listing = ReadDirectory(ImageMedium(path));
  ASSERT_EQ(listing->Entries.Count(), 2u);  // the unclosed file is gone
  EXPECT_EQ(listing->Entries.At(0).Blocks, 12);
  EXPECT_EQ(listing->BlocksFree, 664 - 12);  // neither OPEN nor the DEL entry hold blocks
}

TEST_F(ValidateTest, BadBlocksAndUnreadableDirectories) {
  std::string img = EmptyImageBytes();
  // 175531 is 174848 data bytes plus 683 error bytes, all 1. The file's first block then gets
  // error byte 5, and blockNumber 1 means the first block of its chain.
  img.resize(175531, '\x01');  // with error bytes
  WriteBytes(path, img);
  Write("F", 600);
  auto entry = ReadDirectory(ImageMedium(path))->Entries.At(0).Copy();
  Edit([&](std::string& bytes) {
    bytes[174848 + static_cast<std::size_t>(geometry::BlockIndex1541(entry->Track, entry->Sector))] = 5;
  });
  EXPECT_TRUE(Validate(true));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, Kind::BadBlock);
  EXPECT_EQ(reports[0].blockNumber, 1);

  // A 1000-byte file is not an image that can be read, so validation fails and sets a status.
  WriteBytes(path, std::string(1000, '\0'));
  EXPECT_FALSE(Validate(false));
  EXPECT_NE(GetStatus(), 0);
}

TEST_F(ValidateTest, LoopingFileChainIsReportedAgainstItself) {
  Write("A", 3000);
  Write("B", 600);
  const std::string fresh = dir.Path("fresh.d64");
  WriteBytes(fresh, EmptyImageBytes());
  Write("A", 3000, fresh);
  Write("B", 600, fresh);
  auto a = ReadDirectory(ImageMedium(path))->Entries.At(0).Copy();
  Edit([&](std::string& img) {
    // A's last block links back to its first.
    int t = a->Track, s = a->Sector;
    while (BlockAt(img, t, s)[0] != 0) {
      const std::uint8_t* b = BlockAt(img, t, s);
      t = b[0];
      s = b[1];
    }
    BlockAt(img, t, s)[0] = a->Track;
    BlockAt(img, t, s)[1] = a->Sector;
  });
  EXPECT_TRUE(Validate(true));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, Kind::SharedBlock);
  EXPECT_EQ(reports[0].fileName, "A");
  EXPECT_EQ(reports[0].ownerName, "A");
  EXPECT_TRUE(Validate(false));
  EXPECT_EQ(Bam(path), Bam(fresh));
}

TEST_F(ValidateTest, LoopingDirectoryEnds) {
  Write("A", 10);
  Edit([](std::string& img) {
    BlockAt(img, 18, 1)[0] = 18;  // the directory links back to itself
    BlockAt(img, 18, 1)[1] = 1;
  });
  EXPECT_TRUE(Validate(false));
  // A's 10 bytes take one block, so 663 of 664 stay free, and a directory that loops must not hold
  // up the repair.
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->BlocksFree, 663);
}

TEST(WholeImage, ReadWriteAndErrorBytes) {
  SetStatus(0);
  TempDir dir;
  std::string img = EmptyImageBytes(0, "WHOLE", "W1");
  // Track 1 sector 5 is block index 5, so it is the sixth block of the list, reached through five
  // Next links.
  img.resize(175531, '\x01');
  img[174848 + 5] = 4;  // track 1 sector 5 had a read error
  WriteBytes(dir.Path("a.d64"), img);
  TBlockList disk = ReadImage(dir.Path("a.d64"));
  ASSERT_EQ(ChainLength(disk.get()), 683u);
  EXPECT_EQ(disk->Next->Next->Next->Next->Next->Status, 4);
  // With true the error bytes are written too, giving back the input byte for byte. With false
  // only the 174848 data bytes are written.
  ASSERT_TRUE(WriteImage(dir.Path("b.d64"), disk.get(), true));
  EXPECT_EQ(ReadBytes(dir.Path("b.d64")), img);
  ASSERT_TRUE(WriteImage(dir.Path("c.d64"), disk.get(), false));
  EXPECT_EQ(ReadBytes(dir.Path("c.d64")), img.substr(0, 174848));
  EXPECT_FALSE(WriteImage(dir.Path("no/such/d.d64"), disk.get(), false));
  EXPECT_EQ(GetStatus(), 102);
  SetStatus(0);
  EXPECT_EQ(ReadImage(dir.Path("missing.d64")), nullptr);
  EXPECT_EQ(GetStatus(), 105);
  SetStatus(0);
}

// Cuts the image short when the reading reaches track 10, as a failing disk would.
class TruncateAtTrack10 : public OperationUI {
 public:
  explicit TruncateAtTrack10(std::string path) : path_(std::move(path)) {}
  // Cuts the file to 9 tracks of 21 sectors once track 10 sector 0 is reported, so every block
  // from track 10 on is gone.
  void ProgressUpdate(int track, int sector, int) override {
    if (track == 10 && sector == 0) std::filesystem::resize_file(path_, 9 * 21 * 256);
  }

 private:
  std::string path_;
};

TEST(WholeImage, ReadingStopsBeforeTheBlockThatFailed) {
  SetStatus(0);
  TempDir dir;
  const std::string path = dir.Path("a.d64");
  WriteBytes(path, EmptyImageBytes());
  TruncateAtTrack10 ui(path);
  // The UI that was installed before is put back, so later tests do not see this one.
  OperationUI* previous = InstallUI(&ui);
  TBlockList disk = ReadImage(path);
  InstallUI(previous);
  EXPECT_NE(GetStatus(), 0);
  // Only whole 256-byte blocks read before the failure are kept, none from track 10 on.
  ASSERT_EQ(ChainLength(disk.get()), 9u * 21u);  // tracks 1 to 9, nothing after them
  for (const TBlockBuf* b = disk.get(); b != nullptr; b = b->Next.get()) {
    ASSERT_EQ(b->Count, 256);
  }
  SetStatus(0);
}

TEST_F(ValidateTest, WipeZeroesFreeSpaceAndFileTails) {
  // Everything except the directory track (19 blocks from 91392) is filled with 0x77, so any byte
  // that stays 0x77 after the wipe was not cleared.
  Edit([](std::string& img) {
    for (std::size_t i = 0; i < img.size(); ++i) {
      if (i < 91392 || i >= 91392 + 19 * 256) img[i] = '\x77';  // leftovers of old files
    }
  });
  Write("KEEP", 300);
  ASSERT_TRUE(WipeImage(path, 0));
  EXPECT_EQ(GetStatus(), 0);
  auto entry = ReadDirectory(ImageMedium(path))->Entries.At(0).Copy();
  TBlockList data = ReadFile(*entry, ImageMedium(path));
  EXPECT_EQ(BytesFromDataList(data.get()), std::string(300, 'd'));
  const std::string img = ReadBytes(path);
  const std::uint8_t* last = reinterpret_cast<const std::uint8_t*>(img.data()) +
                             geometry::BlockIndex1541(17, 11) * 256;
  // KEEP's 300 bytes fill one block and put 46 bytes in a second block at 17/11. The bytes after
  // them must be zero, and so must the unused block at the start of the image.
  EXPECT_EQ(last[1], 47);  // 300 - 254 bytes, link byte 47
  for (int i = 48; i < 256; ++i) ASSERT_EQ(last[i], 0) << i;
  EXPECT_EQ(img.substr(0, 256), std::string(256, '\0'));  // a free block
}

}  // namespace
