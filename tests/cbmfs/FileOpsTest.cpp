/*
 * Round-trips files through WriteFile, ReadFile, DeleteFile, RenameFile and SetFileType on a fresh
 * empty .d64 image. The helpers write bytes as a block list, look entries up by name through
 * ReadDirectory, and read files back to compare them with the bytes written. Several tests patch
 * link bytes or slot bytes in the raw image between calls, relying on a first file starting at
 * 17/0 with its second block at 17/11. The tests check block counts, chain layout, last-block
 * lengths, errors from broken chains, refusals that leave the image unchanged, Esc handling, and
 * the titles of the progress window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "media/OperationUI.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

// Each seed gives a different byte sequence, so a file read back with another file's blocks would
// not compare equal.
std::string Pattern(std::size_t size, std::size_t seed = 1) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 253);
  return bytes;
}

class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    WriteBytes(path, EmptyImageBytes());
  }
  void TearDown() override { SetStatus(0); }

  // Returns the status the write left, then clears it, so later calls start from 0.
  std::uint8_t Write(const std::string& name, const std::string& bytes,
                     std::uint16_t type = ftype::Prg) {
    SetStatus(0);
    TBlockList data = DataListFromBytes(bytes);
    TDirEntry entry{.Blocks = static_cast<std::int16_t>(ChainLength(data.get())),
                    .Name = name,
                    .FileType = type};
    WriteFile(data.get(), entry, ImageMedium(path));
    const std::uint8_t code = GetStatus();
    SetStatus(0);
    return code;
  }
  // Returns a copy so the entry outlives the listing it came from.
  std::unique_ptr<TDirEntry> Find(const std::string& name) {
    auto listing = ReadDirectory(ImageMedium(path));
    for (const auto& e : listing->Entries) {
      if (e->Name == name) return e->Copy();
    }
    return nullptr;
  }
  // An entry that is missing, or a read that sets a status, fails the test.
  std::string Read(const std::string& name) {
    auto entry = Find(name);
    EXPECT_NE(entry, nullptr) << name;
    if (!entry) return "";
    TBlockList data = ReadFile(*entry, ImageMedium(path));
    EXPECT_EQ(GetStatus(), 0) << name;
    return BytesFromDataList(data.get());
  }
  // A fresh image with one file whose second block (17/11) links to `t`/`s`.
  void WriteWithSecondLink(const std::string& name, std::size_t size, std::uint8_t t,
                           std::uint8_t s) {
    // The first file written to an empty image takes 17/0 and then 17/11, so patching 17/11's link
    // changes where the second block leads.
    WriteBytes(path, EmptyImageBytes());
    ASSERT_EQ(Write(name, Pattern(size)), 0);
    std::string img = ReadBytes(path);
    BlockAt(img, 17, 11)[0] = t;
    BlockAt(img, 17, 11)[1] = s;
    WriteBytes(path, img);
  }
  std::int32_t Free() { return ReadDirectory(ImageMedium(path))->BlocksFree; }
  // Bytes 91392 to 91647 are block 18/0, the BAM: tracks 1 to 17 take 17 * 21 = 357 blocks, and
  // 357 * 256 = 91392.
  std::string Bam() { return ReadBytes(path).substr(91392, 256); }

  TempDir dir;
  std::string path = dir.Path("f.d64");
};

TEST_F(FileOpsTest, FilesRoundTripAtEverySize) {
  const std::size_t sizes[] = {0, 1, 253, 254, 255, 508, 509, 5000, 300 * 254};
  std::size_t n = 0;
  for (std::size_t size : sizes) {
    ASSERT_EQ(Write("F" + std::to_string(n), Pattern(size, n)), 0) << size;
    ++n;
  }
  n = 0;
  std::int32_t blocks = 0;
  for (std::size_t size : sizes) {
    auto entry = Find("F" + std::to_string(n));
    ASSERT_NE(entry, nullptr);
    // Each block holds 254 data bytes, rounded up; an empty file still takes one block. For
    // example, 509 bytes need 3 blocks and 5000 bytes need 20.
    const std::int16_t expected = size == 0 ? 1 : static_cast<std::int16_t>((size + 253) / 254);
    EXPECT_EQ(entry->Blocks, expected) << size;
    blocks += expected;
    EXPECT_EQ(Read("F" + std::to_string(n)), Pattern(size, n)) << size;
    ++n;
  }
  // The nine sizes need 1+1+1+1+2+2+3+20+300 = 331 blocks, leaving 333 free.
  EXPECT_EQ(Free(), 664 - blocks);
}

// An empty PC file arrives as one empty node under an entry of 0 blocks: the entry on the
// disk counts the block it takes, so a validation finds nothing to correct.
TEST_F(FileOpsTest, AnEmptyFileFromThePcCountsItsBlock) {
  SetStatus(0);
  TBlockList data = DataListFromBytes("x");
  // A block list with one node and a count of 0 is the form an empty PC file takes.
  data->Count = 0;
  TDirEntry entry{.Name = "EMPTY", .FileType = ftype::Prg};
  WriteFile(data.get(), entry, ImageMedium(path));
  ASSERT_EQ(GetStatus(), 0);
  EXPECT_EQ(Find("EMPTY")->Blocks, 1);
  EXPECT_EQ(Read("EMPTY"), "");
  std::vector<ValidationReport> reports;
  EXPECT_TRUE(ValidateBlocks(ImageMedium(path), true, reports));
  EXPECT_TRUE(reports.empty());
}

// Three blocks go to 17/0, 17/11 and 17/1; the last one ends the chain with track 0.
TEST_F(FileOpsTest, ConsecutiveBlocksFollowTheInterleave) {
  ASSERT_EQ(Write("F", Pattern(254 * 3)), 0);
  std::string img = ReadBytes(path);
  const std::uint8_t* first = BlockAt(img, 17, 0);
  EXPECT_EQ(first[0], 17);
  EXPECT_EQ(first[1], 11);
  EXPECT_EQ(BlockAt(img, 17, 11)[1], 1);  // (11 + 11) mod 21
  EXPECT_EQ(BlockAt(img, 17, 1)[0], 0);
  EXPECT_EQ(BlockAt(img, 17, 1)[1], 255);
}

TEST_F(FileOpsTest, LastBlockLengths) {
  struct Case {
    std::uint8_t lastByte;
    std::size_t bytes;
  };
  // The last block's sector byte gives the index of its final used byte, so 2 leaves 1 byte and
  // 255 leaves 254, while 1 and 0 both yield no bytes.
  for (Case c : {Case{2, 1}, Case{255, 254}, Case{1, 0}, Case{0, 0}}) {
    WriteBytes(path, EmptyImageBytes());
    ASSERT_EQ(Write("F", Pattern(300)), 0);
    std::string img = ReadBytes(path);
    BlockAt(img, 17, 11)[1] = c.lastByte;  // the second and last block
    WriteBytes(path, img);
    EXPECT_EQ(Read("F").size(), 254 + c.bytes) << int(c.lastByte);
  }
}

TEST_F(FileOpsTest, BrokenChainsFailWithoutData) {
  struct Case {
    const char* what;
    std::uint8_t t, s;
    std::uint8_t status;
  };
  // The test expects a chain that loops to give status 105 and a link off the disk to give 107; in
  // both cases no data comes back.
  for (Case c : {Case{"loop to itself", 17, 0, 105}, Case{"track off the disk", 36, 0, 107},
                 Case{"sector off the track", 17, 21, 107}}) {
    WriteWithSecondLink("F", 1000, c.t, c.s);
    auto entry = Find("F");
    TBlockList data = ReadFile(*entry, ImageMedium(path));
    EXPECT_EQ(data, nullptr) << c.what;
    EXPECT_EQ(GetStatus(), c.status) << c.what;
    SetStatus(0);
  }
}

TEST_F(FileOpsTest, ExistingNameBlocksOnlyTheSameTypeByte) {
  ASSERT_EQ(Write("GAME", "x"), 0);
  // A second file with the same name and type byte is refused with status 104.
  EXPECT_EQ(Write("GAME", "y"), 104);
  EXPECT_EQ(Write("GAME", "y", ftype::Seq), 0);  // another type
  auto entry = Find("GAME");
  SetFileType(*entry, ImageMedium(path), ftype::Prg, eflag::Locked);
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(Write("GAME", "z"), 0);  // a locked file has another type byte
  EXPECT_EQ(ReadDirectory(ImageMedium(path))->Entries.Count(), 3u);
  // The write still returns 0, yet no entry appears.
  EXPECT_EQ(Write("REL", "r", ftype::Rel), 0);  // relative files are not written at all
  EXPECT_EQ(Find("REL"), nullptr);
}

// Track 18 gives 18 directory blocks besides the BAM at sector 0, and 18 blocks of 8 slots hold
// 144 entries.
TEST_F(FileOpsTest, DirectoryGrowsAtInterleaveThreeUntilTrack18IsFull) {
  for (int i = 0; i < 144; ++i) ASSERT_EQ(Write("F" + std::to_string(i), "x"), 0) << i;
  const std::string before = ReadBytes(path);
  EXPECT_EQ(Write("ONE MORE", "x"), 102);
  EXPECT_EQ(ReadBytes(path), before);  // refused without touching the image
  auto listing = ReadDirectory(ImageMedium(path));
  ASSERT_EQ(listing->Entries.Count(), 144u);
  // Every eighth entry opens a new block. The sectors step by 3 from 1, and each time they pass 18
  // they start again from the next lowest unused sector.
  const int expected[] = {1, 4, 7, 10, 13, 16, 3, 6, 9, 12, 15, 18, 2, 5, 8, 11, 14, 17};
  for (int b = 0; b < 18; ++b) {
    EXPECT_EQ(listing->Entries.At(static_cast<std::size_t>(b * 8)).DirSector, expected[b]) << b;
  }
}

// Esc between blocks ends the write at once (status 106), and the partial file goes again:
// no entry is left and the BAM is as before, as a drive scratches its partial file.
TEST_F(FileOpsTest, EscDuringAWriteLeavesNoPartialFile) {
  // EscPressed counts each poll, and Esc reads as pressed only on the third.
  struct EscOnThirdPoll : OperationUI {
    bool EscPressed() override { return ++polls == 3; }
    int polls = 0;
  } ui;
  ASSERT_EQ(Write("KEPT", Pattern(600)), 0);
  std::string before = ReadBytes(path);
  InstallUI(&ui);
  const std::uint8_t code = Write("STOPPED", Pattern(10 * 254));
  InstallUI(nullptr);
  EXPECT_EQ(code, status::Aborted);
  EXPECT_EQ(ui.polls, 3);
  EXPECT_EQ(Find("STOPPED"), nullptr);
  std::string after = ReadBytes(path);
  // The BAM block after the aborted write must match the one before it byte for byte.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(BlockAt(after, 18, 0)), 256),
            std::string(reinterpret_cast<char*>(BlockAt(before, 18, 0)), 256));
  EXPECT_EQ(Read("KEPT"), Pattern(600));
  std::vector<ValidationReport> reports;
  ASSERT_TRUE(ValidateBlocks(ImageMedium(path), true, reports));
  EXPECT_TRUE(reports.empty());
}

TEST_F(FileOpsTest, FullDiskIsRefusedBeforeAnythingIsWritten) {
  // 600 blocks of a 664-block disk leave 64 free.
  ASSERT_EQ(Write("BIG", Pattern(600 * 254)), 0);
  const std::string before = ReadBytes(path);
  // The status is 102, as for a full directory, and the image must stay identical.
  EXPECT_EQ(Write("TOO BIG", Pattern(65 * 254)), 102);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Write("FITS", Pattern(64 * 254)), 0);
  EXPECT_EQ(Free(), 0);
}

TEST_F(FileOpsTest, DeleteFreesEveryBlock) {
  ASSERT_EQ(Write("KEEP", Pattern(700)), 0);
  const std::string bam = Bam();
  ASSERT_EQ(Write("GONE", Pattern(40 * 254)), 0);
  auto entry = Find("GONE");
  DeleteFile(*entry, ImageMedium(path));
  EXPECT_EQ(GetStatus(), 0);
  // After the delete, the BAM must match the one that held only KEEP.
  EXPECT_EQ(Bam(), bam);
  EXPECT_EQ(Find("GONE"), nullptr);
  EXPECT_EQ(Read("KEEP"), Pattern(700));
}

TEST_F(FileOpsTest, DeleteOfALoopingChainEnds) {
  const std::string emptyBam = Bam();
  struct Case {
    const char* what;
    std::uint8_t t, s;
  };
  // The file's two blocks are 17/0 and 17/11; the last one links back.
  for (Case c : {Case{"loop to itself", 17, 11}, Case{"loop to the first block", 17, 0}}) {
    // In both cases the delete has to stop on the loop, free both blocks and remove the entry.
    WriteWithSecondLink("F", 300, c.t, c.s);
    DeleteFile(*Find("F"), ImageMedium(path));
    EXPECT_EQ(GetStatus(), 0) << c.what;
    EXPECT_EQ(Find("F"), nullptr) << c.what;
    EXPECT_EQ(Bam(), emptyBam) << c.what;
    SetStatus(0);
  }
}

TEST_F(FileOpsTest, DeleteOfRelFileFreesSideSectors) {
  ASSERT_EQ(Write("DATA", Pattern(300)), 0);  // stands in for the REL data chain
  ASSERT_EQ(Write("SIDE", Pattern(10)), 0);   // and its side-sector chain
  const std::string emptyBam = EmptyImageBytes().substr(91392, 256);
  auto data = Find("DATA");
  auto side = Find("SIDE");
  std::string img = ReadBytes(path);
  std::uint8_t* slot = BlockAt(img, 18, 1);
  // Slot 0, which holds DATA, is retyped as REL; bytes 0x15 and 0x16 take SIDE's start as its
  // side-sector chain.
  slot[2] = 0x84;
  slot[0x15] = side->Track;
  slot[0x16] = side->Sector;
  // Freeing SIDE's slot leaves its blocks reachable only through the REL entry, so the empty BAM
  // proves they were freed there.
  slot[32 + 2] = 0;  // the side sectors are no file of their own
  WriteBytes(path, img);
  auto rel = Find("DATA");
  ASSERT_EQ(rel->FileType, ftype::Rel);
  DeleteFile(*rel, ImageMedium(path));
  EXPECT_EQ(Bam(), emptyBam);
}

TEST_F(FileOpsTest, RenameAndRetype) {
  ASSERT_EQ(Write("OLD", "x"), 0);
  // RenameFile takes an image path rather than a medium; the new name is stored in uppercase.
  RenameFile(*Find("OLD"), path, "new name");
  EXPECT_EQ(GetStatus(), 0);
  ASSERT_NE(Find("NEW NAME"), nullptr);
  SetFileType(*Find("NEW NAME"), ImageMedium(path), ftype::Seq, eflag::Locked | eflag::NotClosed);
  auto e = Find("NEW NAME");
  EXPECT_EQ(e->FileType, ftype::Seq);
  EXPECT_EQ(e->Flags, eflag::Locked | eflag::NotClosed);
  TDirEntry missing{
      .Blocks = 1, .Name = "X", .FileType = ftype::Prg, .DirTrack = 18, .DirSector = 1};
  RenameFile(missing, dir.Path("none.d64"), "Y");
  EXPECT_NE(GetStatus(), 0);
}

TEST_F(FileOpsTest, ReadOnlyImageRefusesWrites) {
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // cannot be opened for writing at all
  // A directory standing at the image path cannot be opened for writing, and the write fails with
  // status 100.
  EXPECT_EQ(Write("F", "x"), 100);
  std::filesystem::remove(path);
  WriteBytes(path, bytes);
}

}  // namespace

// The progress window of a file transfer is titled with the file's name and its block count
// from the resource file, and its line says whether it writes or reads.
class TitleRecorder : public OperationUI {
 public:
  // Records each window as prefix, resource key, parameter and line key, joined by bars, so one
  // string comparison checks all four.
  void ProgressOpen(ProgressKind, int, const ProgressText& title, int lineKey) override {
    titles.push_back(title.prefix + "|" + std::to_string(title.key) + "|" +
                     std::to_string(title.param) + "|" + std::to_string(lineKey));
  }
  std::vector<std::string> titles;
};

TEST_F(FileOpsTest, TransfersTitleTheirWindowWithNameAndBlocks) {
  TitleRecorder recorder;
  OperationUI* previous = InstallUI(&recorder);
  EXPECT_EQ(Write("GAME", Pattern(3000)), 0);
  EXPECT_EQ(Read("GAME"), Pattern(3000));
  InstallUI(previous);
  // 3000 bytes take 12 blocks. The write and the read share title key 1129 and differ only in
  // their line key, 1220 and then 1122.
  EXPECT_EQ(recorder.titles,
            (std::vector<std::string>{"GAME|1129|12|1220", "GAME|1129|12|1122"}));
}
