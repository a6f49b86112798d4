#include <gtest/gtest.h>

#include <cstring>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "support/CvtFiles.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

std::string Block(char fill, std::size_t valid = 254) { return CvtBlock(fill, valid); }

class GeosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    WriteBytes(path, EmptyImageBytes());
  }
  void TearDown() override { SetStatus(0); }
  // Writes CVT bytes as they come from a PC file and reads the GEOS file back.
  std::string RoundTrip(const std::string& cvtBytes, std::unique_ptr<TDirEntry>* stored) {
    TBlockList data = DataListFromBytes(cvtBytes);
    const TDirEntry pc{.Name = "DOC.GEO", .FileType = ftype::PcFile};
    auto entry = CvtEntry(pc, data.get(), true);
    WriteFile(data.get(), *entry, ImageMedium(path));
    EXPECT_EQ(GetStatus(), 0);
    auto listing = ReadDirectory(ImageMedium(path));
    EXPECT_EQ(listing->Entries.Count(), 1u);
    *stored = listing->Entries.At(0).Copy();
    TBlockList back = ReadFile(**stored, ImageMedium(path));
    EXPECT_EQ(GetStatus(), 0);
    return BytesFromDataList(back.get());
  }
  TempDir dir;
  std::string path = dir.Path("geos.d64");
};

// The info block address is the only part of the header that changes on the way.
void ExpectSameCvt(std::string a, std::string b) {
  ASSERT_EQ(a.size(), b.size());
  ClearCvtAddressAndCredit(a);
  ClearCvtAddressAndCredit(b);
  EXPECT_EQ(a, b);
}

// A sequential GEOS file stopped with Esc goes again with its info block: the BAM is as
// before.
TEST_F(GeosTest, StoppedWriteLeavesNothingBehind) {
  struct EscOnFirstPoll : OperationUI {
    bool EscPressed() override { return true; }
  } ui;
  const std::string before = ReadBytes(path);
  TBlockList data = DataListFromBytes(CvtFile(false, Block('a') + Block('b') + Block('c')));
  const TDirEntry pc{.Name = "DOC.GEO", .FileType = ftype::PcFile};
  InstallUI(&ui);
  WriteFile(data.get(), *CvtEntry(pc, data.get(), true), ImageMedium(path));
  InstallUI(nullptr);
  EXPECT_EQ(GetStatus(), status::Aborted);
  SetStatus(0);
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->Entries.Count(), 0u);
  std::string after = ReadBytes(path), old = before;
  EXPECT_EQ(std::string(reinterpret_cast<char*>(BlockAt(after, 18, 0)), 256),
            std::string(reinterpret_cast<char*>(BlockAt(old, 18, 0)), 256));
}

TEST_F(GeosTest, SequentialFileSurvivesTheRoundTrip) {
  const std::string body = Block('a') + Block('b', 100).substr(0, 100);
  const std::string cvtBytes = CvtFile(false, body);
  std::unique_ptr<TDirEntry> stored;
  const std::string back = RoundTrip(cvtBytes, &stored);
  EXPECT_EQ(stored->Name, "GeoPaint Doc");  // case kept
  EXPECT_EQ(stored->FileType, ftype::Usr);
  EXPECT_EQ(stored->Extra[2], 0);
  EXPECT_EQ(stored->Extra[3], 7);
  EXPECT_EQ(stored->Extra[4], 86);
  EXPECT_EQ(stored->Extra[8], 45);
  EXPECT_NE(stored->Extra[0], 19);  // a new info block
  ExpectSameCvt(back, cvtBytes);
  EXPECT_EQ(back.substr(cvt::kCreditOffset, cvt::kCredit.size()), cvt::kCredit);

  // Deleting frees every block: info block and data chain.
  DeleteFile(*stored, ImageMedium(path));
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadBytes(path).substr(91392, 256), EmptyImageBytes().substr(91392, 256));
}

// A sequential GEOS file without data still gets a first block, written as an empty last
// block: the leftovers of an old file there must not become its contents.
TEST_F(GeosTest, EmptySequentialFileGetsAnEmptyFirstBlock) {
  std::string img = ReadBytes(path);
  for (std::size_t i = 0; i < img.size(); ++i) {
    if (i < 91392 || i >= 91392 + 19 * 256) img[i] = '\x11';  // old data everywhere
  }
  WriteBytes(path, img);
  const std::string cvtBytes = CvtFile(false, "");
  std::unique_ptr<TDirEntry> stored;
  ExpectSameCvt(RoundTrip(cvtBytes, &stored), cvtBytes);
  img = ReadBytes(path);
  const std::uint8_t* first = BlockAt(img, stored->Track, stored->Sector);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->BlocksFree, 664 - 2);  // the info and the first block
  DeleteFile(*stored, ImageMedium(path));
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->BlocksFree, 664);
}

// The record table holds each record's block count and the link byte of its last block
// (bytes used + 1); records start on whole blocks, and the file's last block holds only its
// real bytes.
TEST_F(GeosTest, VlirRecordsAndEmptyPairsSurvive) {
  std::string table(254, '\0');
  table[0] = 2;  // record 0: two blocks, 10 bytes in the last
  table[1] = 11;
  table[2] = 0;  // record 1: absent, marker 0xFF
  table[3] = static_cast<char>(0xFF);
  table[4] = 1;  // record 2: one block holding one byte
  table[5] = 2;
  for (std::size_t p = 6; p < 254; p += 2) table[p + 1] = static_cast<char>(0xFF);
  const std::string body = Block('r') + Block('s', 10) + "t";
  const std::string cvtBytes = CvtFile(true, body, table);
  std::unique_ptr<TDirEntry> stored;
  const std::string back = RoundTrip(cvtBytes, &stored);
  EXPECT_EQ(stored->Extra[2], 1);
  ExpectSameCvt(back, cvtBytes);

  // The one-byte record ends with link byte 2 on the disk.
  std::string img = ReadBytes(path);
  const std::uint8_t* index = BlockAt(img, stored->Track, stored->Sector);
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 0xFF);
  EXPECT_EQ(index[4], 0);
  EXPECT_EQ(index[5], 0xFF);
  const std::uint8_t* record2 = BlockAt(img, index[6], index[7]);
  EXPECT_EQ(record2[0], 0);
  EXPECT_EQ(record2[1], 2);
  EXPECT_EQ(record2[2], 't');

  // Deleting frees every block: info, index and records.
  DeleteFile(*stored, ImageMedium(path));
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadBytes(path).substr(91392, 256), EmptyImageBytes().substr(91392, 256));
}

TEST_F(GeosTest, ShortRecordListIsAWriteError) {
  std::string table(254, '\0');
  table[0] = 3;  // announces three blocks, the list holds one
  table[1] = 5;
  TBlockList data = DataListFromBytes(CvtFile(true, Block('x'), table));
  const TDirEntry pc{.Name = "DOC.GEO", .FileType = ftype::PcFile};
  WriteFile(data.get(), *CvtEntry(pc, data.get(), true), ImageMedium(path));
  EXPECT_EQ(GetStatus(), 102);
}

TEST_F(GeosTest, UsrWithoutGeosTypeIsAnOrdinaryFile) {
  TBlockList data = DataListFromBytes(Block('u'));
  TDirEntry entry{.Blocks = 1, .Name = "PLAIN", .FileType = ftype::Usr};
  WriteFile(data.get(), entry, ImageMedium(path));
  auto listing = ReadDirectory(ImageMedium(path));
  TBlockList back = ReadFile(listing->Entries.At(0), ImageMedium(path));
  EXPECT_FALSE(IsCvtData(back.get()));
  EXPECT_EQ(BytesFromDataList(back.get()), Block('u'));
}

// A VLIR index whose first record points off the disk: reading, validating and deleting
// each end with a status, and the records that can be reached are still handled.
TEST_F(GeosTest, RecordOffTheDiskEndsEveryOperation) {
  std::string table(254, '\0');
  table[0] = 2;  // record 0: two blocks
  table[1] = 10;
  table[2] = 1;  // record 1: one block
  table[3] = 20;
  for (std::size_t p = 4; p < 254; p += 2) table[p + 1] = static_cast<char>(0xFF);
  std::unique_ptr<TDirEntry> stored;
  RoundTrip(CvtFile(true, Block('r') + Block('s', 10) + Block('t', 20), table), &stored);
  struct Case {
    std::uint8_t track, sector;
  };
  const std::string original = ReadBytes(path);
  for (Case c : {Case{36, 0}, Case{17, 21}, Case{200, 0}}) {
    SetStatus(0);
    std::string img = original;
    std::uint8_t* index = BlockAt(img, stored->Track, stored->Sector);
    index[2] = c.track;
    index[3] = c.sector;
    WriteBytes(path, img);

    EXPECT_EQ(ReadFile(*stored, ImageMedium(path)), nullptr) << int(c.track);
    EXPECT_NE(GetStatus(), 0) << int(c.track);
    SetStatus(0);
    std::vector<ValidationReport> reports;
    EXPECT_TRUE(ValidateBlocks(ImageMedium(path), true, reports)) << int(c.track);
    ASSERT_EQ(reports.size(), 1u) << int(c.track);
    EXPECT_EQ(reports[0].kind, ValidationReport::Kind::WrongCount);
    EXPECT_EQ(reports[0].countedBlocks, 3);  // info, index and record 1

    // Record 0's blocks can no longer be reached: deleting frees all the rest.
    DeleteFile(*stored, ImageMedium(path));
    EXPECT_EQ(GetStatus(), 0) << int(c.track);
    EXPECT_EQ(ReadDirectory(ImageMedium(path))->BlocksFree, 664 - 2) << int(c.track);
  }
}

// An entry whose info block lies off the disk is no GEOS file, as GEOS sees it: its chain
// alone is the file, and a check names the block count that no longer fits.
TEST_F(GeosTest, InfoBlockOffTheDiskMakesAnOrdinaryFile) {
  std::unique_ptr<TDirEntry> stored;
  RoundTrip(CvtFile(false, Block('a')), &stored);
  std::string img = ReadBytes(path);
  BlockAt(img, 18, 1)[0x15] = 200;
  WriteBytes(path, img);
  std::vector<ValidationReport> reports;
  EXPECT_TRUE(ValidateBlocks(ImageMedium(path), true, reports));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, ValidationReport::Kind::WrongCount);
  EXPECT_EQ(reports[0].countedBlocks, 1);
  auto listing = ReadDirectory(ImageMedium(path));
  TBlockList back = ReadFile(listing->Entries.At(0), ImageMedium(path));
  EXPECT_EQ(BytesFromDataList(back.get()), Block('a'));
  EXPECT_TRUE(ValidateBlocks(ImageMedium(path), false, reports));
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->BlocksFree, 664 - 1);  // the data block alone
}

}  // namespace
