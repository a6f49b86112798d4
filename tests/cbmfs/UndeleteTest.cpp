// Bringing scratched files back: the files come back byte for byte with the BAM they had, a
// file whose blocks were taken by a later write is refused without changing anything, and
// broken directories and chains end without harm.
#include <gtest/gtest.h>

#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Undelete.h"
#include "cbmfs/Validate.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "media/Geometry.h"
#include "platform/Status.h"
#include "support/CvtFiles.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

// Bam() takes the 256 bytes from this offset, so comparing two reads shows whether a delete and
// restore left the block allocation exactly as it was.
constexpr std::size_t kBamAt = 91392;  // 18/0 in a D64

// Byte i is (i * 37 + seed) % 251, so every value stays below 251 and each seed gives its own
// sequence (seed 1 starts 1, 38, 75). A restored file can then be checked against its exact
// contents.
std::string Pattern(std::size_t size, std::size_t seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + seed) % 251);
  return bytes;
}

// Each test starts on a fresh empty image with the status cleared. `asked` and `refused` collect
// the undelete callbacks over every Restore call in a test, so a test that restores more than once
// sees them add up unless it clears them.
class UndeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    WriteBytes(path, EmptyImageBytes());
  }
  void TearDown() override { SetStatus(0); }

  void Write(const std::string& name, const std::string& bytes) {
    TBlockList data = DataListFromBytes(bytes);
    // The entry's block count is the chain length, so a later restore counts the same number and
    // asks no size question.
    TDirEntry entry{.Blocks = static_cast<std::int16_t>(ChainLength(data.get())),
                    .Name = name,
                    .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(path));
    ASSERT_EQ(GetStatus(), 0) << name;
  }
  // Reads the directory again on each call and returns a copy that outlives the listing. Scratched
  // entries are not listed here, so a deleted name gives nullptr.
  std::unique_ptr<TDirEntry> Find(const std::string& name) {
    auto listing = ReadDirectory(ImageMedium(path));
    for (const auto& e : listing->Entries) {
      if (e->Name == name) return e->Copy();
    }
    return nullptr;
  }
  void Delete(const std::string& name) {
    auto entry = Find(name);
    ASSERT_NE(entry, nullptr) << name;
    DeleteFile(*entry, ImageMedium(path));
    ASSERT_EQ(GetStatus(), 0) << name;
  }
  // The status is cleared after the read, so a failed read does not trip the status check inside a
  // later Restore.
  std::string Read(const std::string& name) {
    auto entry = Find(name);
    if (!entry) return "(missing)";
    TBlockList data = ReadFile(*entry, ImageMedium(path));
    SetStatus(0);
    return BytesFromDataList(data.get());
  }
  // A null result is recorded as a failure but still returned, so callers can stop with their own
  // ASSERT.
  std::unique_ptr<TDirectory> Scratched() {
    auto dir = ReadScratched(ImageMedium(path));
    EXPECT_NE(dir, nullptr);
    return dir;
  }
  // Restores the scratched entries named, in this order; the answers of the size question
  // and the refusals are recorded.
  int Restore(std::vector<std::string> names, bool acceptCount = true) {
    // `chosen` follows the order of `names`, and every scratched entry matching a name is taken,
    // so a name listed twice on the disk is restored twice.
    auto dir = Scratched();
    std::vector<const TDirEntry*> chosen;
    for (const std::string& n : names) {
      for (const auto& e : dir->Entries) {
        if (e->Name == n) chosen.push_back(e.get());
      }
    }
    UndeleteQuestions q;
    // Records "name:counted/entry blocks", e.g. "F:3/1" for a three-block chain whose entry says
    // 1. The answer given decides whether that file is restored.
    q.acceptCount = [&](const TDirEntry& e, int counted) {
      asked.push_back(e.Name + ":" + std::to_string(counted) + "/" + std::to_string(e.Blocks));
      return acceptCount;
    };
    q.refused = [&](const TDirEntry& e, std::uint8_t reason) {
      refused.push_back(e.Name + ":" + std::to_string(reason));
    };
    // The result is the number of files restored. Refusals come only through the callback, which
    // is why the status must still be 0 here.
    const int n = UndeleteFiles(ImageMedium(path), chosen, q);
    EXPECT_EQ(GetStatus(), 0);
    return n;
  }
  bool ValidatesClean() {
    std::vector<ValidationReport> reports;
    return ValidateBlocks(ImageMedium(path), true, reports) && reports.empty();
  }
  std::string Bam() { return ReadBytes(path).substr(kBamAt, 256); }

  TempDir temp;
  std::string path = temp.Path("u.d64");
  std::vector<std::string> asked, refused;
};

// TWO's 3000 bytes need 12 blocks, since 3000 / 254 rounds up to 12. Scratched entries stay in
// directory order, so TWO is at position 1.
TEST_F(UndeleteTest, DeletedFilesComeBackByteForByte) {
  Write("ONE", Pattern(1000, 1));
  Write("TWO", Pattern(3000, 2));
  Write("THREE", Pattern(600, 3));
  const std::string bamBefore = Bam();
  Delete("ONE");
  Delete("TWO");
  Delete("THREE");
  auto list = Scratched();
  ASSERT_EQ(list->Entries.Count(), 3u);
  EXPECT_EQ(list->Entries.At(1).Name, "TWO");
  EXPECT_EQ(list->Entries.At(1).FileType, ftype::Prg);
  EXPECT_EQ(list->Entries.At(1).Blocks, 12);

  // Restoring ONE and THREE first leaves TWO scratched. The final restore of TWO must give back
  // the BAM from before any delete.
  EXPECT_EQ(Restore({"ONE", "THREE"}), 2);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Read("ONE"), Pattern(1000, 1));
  EXPECT_EQ(Read("THREE"), Pattern(600, 3));
  EXPECT_EQ(Find("TWO"), nullptr);
  EXPECT_TRUE(ValidatesClean());
  EXPECT_EQ(Scratched()->Entries.Count(), 1u);
  EXPECT_EQ(Restore({"TWO"}), 1);
  EXPECT_EQ(Bam(), bamBefore);
  EXPECT_EQ(Find("TWO")->Flags, 0);  // closed again
}

TEST_F(UndeleteTest, FileWhoseBlocksWereReusedIsRefusedAndNothingChanges) {
  // X's 2000 bytes need 8 blocks, more than A's 4, so X also takes blocks that were B's. B is
  // refused, and the image must stay the same byte for byte.
  Write("A", Pattern(1000, 1));  // 4 blocks
  Write("B", Pattern(1000, 2));
  Delete("B");
  Delete("A");
  Write("X", Pattern(2000, 3));  // takes A's slot, A's blocks and some of B's
  const std::string image = ReadBytes(path);
  EXPECT_EQ(Restore({"B"}), 0);
  EXPECT_EQ(refused, std::vector<std::string>{"B:102"});
  EXPECT_TRUE(ReadBytes(path) == image);
}

// A REL file: the data chain and the side-sector chain are claimed; the side sector lists
// the data blocks.
TEST_F(UndeleteTest, RelFileComesBackWithItsSideSectors) {
  Write("DATA", Pattern(500, 4));  // two data blocks: 17/0 and 17/10
  Write("SIDE", std::string(10, '\0'));
  auto data = Find("DATA");
  auto side = Find("SIDE");
  // Turns SIDE's block into a side sector by hand: byte 1 ends its pointer list, byte 3 holds the
  // record length, bytes 4 and 5 point back to itself, and bytes 16 and 17 point to DATA's first
  // block.
  std::string img = ReadBytes(path);
  std::uint8_t* ss = BlockAt(img, side->Track, side->Sector);
  std::fill_n(ss, 256, 0);
  ss[1] = 0x11;  // the last side sector, its pointers end at 0x11
  ss[3] = 50;    // record length
  ss[4] = side->Track;
  ss[5] = side->Sector;
  ss[16] = data->Track;
  ss[17] = data->Sector;
  // DATA's slot becomes a closed REL entry that names the side sector and record length. Its count
  // of 3 is two data blocks plus the side sector, so the restore asks nothing.
  std::uint8_t* slot = BlockAt(img, 18, 1);
  slot[2] = 0x84;
  slot[0x15] = side->Track;
  slot[0x16] = side->Sector;
  slot[0x17] = 50;
  slot[0x1E] = 3;
  std::fill_n(slot + 32 + 2, 30, 0);  // the side sector is no file of its own
  WriteBytes(path, img);
  // The hand-built layout must pass the check before the delete, so any later difference comes
  // from delete and restore alone.
  ASSERT_TRUE(ValidatesClean());
  const std::string bamBefore = Bam();
  Delete("DATA");
  auto list = Scratched();
  ASSERT_EQ(list->Entries.Count(), 1u);
  EXPECT_EQ(list->Entries.At(0).FileType, ftype::Rel);
  EXPECT_EQ(Restore({"DATA"}), 1);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Bam(), bamBefore);
  EXPECT_EQ(Find("DATA")->FileType, ftype::Rel);
  EXPECT_TRUE(ValidatesClean());
}

TEST_F(UndeleteTest, GeosVlirFileComesBackWithItsRecords) {
  // Each pair in the table is a record's block count and the link byte of its last block. Records
  // 0 and 2 hold 3 blocks, and with the info and index blocks that makes 5.
  std::string table(254, '\0');
  table[0] = 2;  // record 0: two blocks
  table[1] = 11;
  table[2] = 0;  // record 1 absent
  table[3] = static_cast<char>(0xFF);
  table[4] = 1;  // record 2: one block
  table[5] = 2;
  for (std::size_t p = 6; p < 254; p += 2) table[p + 1] = static_cast<char>(0xFF);
  const std::string body = CvtBlock('r') + CvtBlock('s', 10) + "t";
  TBlockList cvtData = DataListFromBytes(CvtFile(true, body, table));
  auto entry = CvtEntry(TDirEntry{.Name = "DOC.GEO", .FileType = ftype::PcFile}, cvtData.get(), true);
  WriteFile(cvtData.get(), *entry, ImageMedium(path));
  ASSERT_EQ(GetStatus(), 0);
  // The name stored on the disk comes from the CVT header, not "DOC.GEO", so it is read back from
  // the directory.
  const std::string name = ReadDirectory(ImageMedium(path))->Entries.At(0).Name;
  const std::string before = Read(name);
  const std::string bamBefore = Bam();
  Delete(name);
  auto list = Scratched();
  ASSERT_EQ(list->Entries.Count(), 1u);
  EXPECT_EQ(list->Entries.At(0).FileType, ftype::Usr);
  EXPECT_EQ(Restore({name}), 1);
  EXPECT_TRUE(asked.empty());  // info, index and three record blocks: 5, as the entry says
  EXPECT_EQ(Bam(), bamBefore);
  EXPECT_EQ(Read(name), before);
  EXPECT_TRUE(ValidatesClean());
}

TEST_F(UndeleteTest, DifferentBlockCountAsksAndNoLeavesEverything) {
  // 700 bytes make 3 blocks. The entry's count byte is then set to 1, so the restore counts 3
  // against 1 and asks.
  Write("F", Pattern(700, 5));  // 3 blocks
  Delete("F");
  std::string img = ReadBytes(path);
  BlockAt(img, 18, 1)[0x1E] = 1;
  WriteBytes(path, img);
  // Declining is not a refusal: nothing is written and `refused` stays empty. The second call
  // accepts, and the entry comes back with the counted 3 blocks.
  EXPECT_EQ(Restore({"F"}, false), 0);
  EXPECT_EQ(asked, std::vector<std::string>{"F:3/1"});
  EXPECT_TRUE(refused.empty());  // declining is no failure to report
  EXPECT_TRUE(ReadBytes(path) == img);
  EXPECT_EQ(Restore({"F"}, true), 1);
  EXPECT_EQ(Find("F")->Blocks, 3);
  EXPECT_TRUE(ValidatesClean());
}

TEST_F(UndeleteTest, ScratchedSeparatorComesBackAsClosedDelWithoutQuestion) {
  // The slot's type byte stays 0, so it reads as scratched, with a start track of 18 and a 16-dash
  // name. It comes back as a DEL entry with 0 blocks and claims nothing in the BAM.
  std::string img = ReadBytes(path);
  std::uint8_t* slot = BlockAt(img, 18, 1);
  slot[3] = 18;
  std::fill_n(slot + 5, 16, '-');
  WriteBytes(path, img);
  auto list = Scratched();
  ASSERT_EQ(list->Entries.Count(), 1u);
  EXPECT_EQ(list->Entries.At(0).FileType, ftype::Del);
  const std::string bamBefore = Bam();
  EXPECT_EQ(Restore({"----------------"}), 1);
  EXPECT_TRUE(asked.empty());
  auto back = Find("----------------");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FileType, ftype::Del);
  EXPECT_EQ(back->Blocks, 0);
  EXPECT_EQ(Bam(), bamBefore);
}

// Follows the link in 17/0, where each case's file starts, to that file's second block. The
// pointer points into `img` and is valid only while `img` is not resized.
std::uint8_t* SecondBlock(std::string& img) {
  return BlockAt(img, BlockAt(img, 17, 0)[0], BlockAt(img, 17, 0)[1]);
}

// Broken media: each case ends, refuses the entry, and writes nothing.
TEST_F(UndeleteTest, BrokenChainsAreRefusedWithoutWriting) {
  struct Case {
    const char* what;
    void (*spoil)(std::string& img);
    std::uint8_t reason;
  };
  const Case cases[] = {
      {"entry off the disk", [](std::string& img) { BlockAt(img, 18, 1)[3] = 50; }, 102},
      {"link off the disk", [](std::string& img) { BlockAt(img, 17, 0)[0] = 36; }, 102},
      {"chain in a circle",
       [](std::string& img) {
         std::uint8_t* second = SecondBlock(img);
         second[0] = 17;
         second[1] = 0;
       },
       102},
      {"read error in the chain",
       [](std::string& img) {
         // The error table comes after the 174848 data bytes, which are 683 blocks of 256. This
         // case drops any table already there, appends 683 bytes of 1, and gives the second block
         // a different byte.
         const auto second = static_cast<std::size_t>(geometry::BlockIndex1541(BlockAt(img, 17, 0)[0],
                                                             BlockAt(img, 17, 0)[1]));
         img.resize(174848, '\0');
         img.append(683, '\1');
         img[174848 + second] = 5;  // 23, read error
       },
       107},
  };
  // Each case rewrites an empty image and clears `refused`, so one case's damage or refusal cannot
  // carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, EmptyImageBytes());
    Write("F", Pattern(1000, 6));  // from 17/0 on
    Delete("F");
    std::string img = ReadBytes(path);
    c.spoil(img);
    WriteBytes(path, img);
    refused.clear();
    EXPECT_EQ(Restore({"F"}), 0);
    EXPECT_EQ(refused, std::vector<std::string>{"F:" + std::to_string(c.reason)});
    EXPECT_TRUE(ReadBytes(path) == img);
  }
}

TEST_F(UndeleteTest, DirectoryInACircleEndsTheListing) {
  Write("F", Pattern(100, 7));
  Delete("F");
  std::string img = ReadBytes(path);
  // 18/1 now links to itself. The listing must still end, and the one scratched entry must be
  // listed once.
  BlockAt(img, 18, 1)[0] = 18;
  BlockAt(img, 18, 1)[1] = 1;
  WriteBytes(path, img);
  auto list = Scratched();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Entries.Count(), 1u);
}

}  // namespace
