// Writing a disk directory in a new order: the listing shows the new order, every file reads
// as before, entries keep their bytes, and nothing is written when the new directory does not
// fit or the listing is out of date.
#include <gtest/gtest.h>

#include "cbmfs/Directory.h"
#include "cbmfs/DirectoryOrder.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "model/BlockList.h"
#include "model/DirOrder.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

class DirectoryOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatus(0);
    WriteBytes(path, EmptyImageBytes());
  }
  void TearDown() override { SetStatus(0); }

  void Write(const std::string& name, std::size_t size) {
    TBlockList data = DataListFromBytes(Bytes(name, size));
    TDirEntry entry{.Blocks = static_cast<std::int16_t>(ChainLength(data.get())),
                    .Name = name,
                    .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(path));
    ASSERT_EQ(GetStatus(), 0) << name;
  }
  static std::string Bytes(const std::string& name, std::size_t size) {
    std::string b(size, '\0');
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<char>((i + static_cast<unsigned char>(name[0]) * 3u) % 256);
    return b;
  }
  std::unique_ptr<TDirectory> Listing() { return ReadDirectory(ImageMedium(path)); }
  std::string Names(const TDirectory& dir) {
    std::string s;
    for (const auto& e : dir.Entries) s += e->Name.substr(0, 1) + " ";
    return s;
  }

  TempDir temp;
  std::string path = temp.Path("o.d64");
};

TEST_F(DirectoryOrderTest, NewOrderIsWhatTheListingShows) {
  const std::string names = "KJIHGFEDC";
  for (char c : names) Write(std::string(1, c) + "FILE", 300);
  std::string img = ReadBytes(path);
  BlockAt(img, 18, 1)[2] = 0x02;  // KFILE unclosed
  BlockAt(img, 18, 1)[32 + 2] = 0xC4;  // JFILE a locked REL file for the directory
  WriteBytes(path, img);
  auto dir = Listing();
  ASSERT_EQ(dir->Entries.Count(), 9u);
  MoveEntry(dir->Entries, 8, 0);                            // CFILE first
  dir->Entries.InsertAt(1, MakeSeparator(18));              // then a separator
  ASSERT_TRUE(WriteDirectoryOrder(ImageMedium(path), dir->Entries)) << int(GetStatus());
  auto back = Listing();
  EXPECT_EQ(Names(*back), "C - K J I H G F E D ");
  EXPECT_EQ(back->Entries.At(1).Blocks, 0);
  EXPECT_EQ(back->Entries.At(2).Flags, eflag::NotClosed);
  EXPECT_EQ(back->Entries.At(3).FileType, ftype::Rel);
  EXPECT_EQ(back->Entries.At(3).Flags, eflag::Locked);
  // Ten entries take two blocks; the second ends the chain.
  img = ReadBytes(path);
  const std::uint8_t* first = BlockAt(img, 18, 1);
  ASSERT_EQ(first[0], 18);
  const std::uint8_t* second = BlockAt(img, 18, first[1]);
  EXPECT_EQ(second[0], 0);
  EXPECT_EQ(second[1], 0xFF);

  SortDirectory(back->Entries, DirSortKey::Name, false);
  ASSERT_TRUE(WriteDirectoryOrder(ImageMedium(path), back->Entries));
  auto sorted = Listing();
  EXPECT_EQ(Names(*sorted), "- C D E F G H I J K ");
  for (const auto& e : sorted->Entries) {
    if (e->FileType != ftype::Prg || e->Flags != 0) continue;
    TBlockList data = ReadFile(*e, ImageMedium(path));
    EXPECT_EQ(BytesFromDataList(data.get()), Bytes(e->Name, 300)) << e->Name;
  }
  if (HaveProgram("cc1541")) {
    const RunResult r = RunCommand("cc1541 -V " + Quote(path));
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
}

TEST_F(DirectoryOrderTest, NothingIsWrittenWhenItCannotBeDone) {
  for (char c : std::string("ABC")) Write(std::string(1, c), 100);
  auto dir = Listing();
  // A directory track whose free sectors are taken (by files stored there) holds one block.
  std::string img = ReadBytes(path);
  std::uint8_t* bam = BlockAt(img, 18, 0);
  bam[18 * 4] = 0;
  bam[18 * 4 + 1] = bam[18 * 4 + 2] = bam[18 * 4 + 3] = 0;
  WriteBytes(path, img);
  for (int i = 0; i < 6; ++i) dir->Entries.InsertAt(0, MakeSeparator(18));
  EXPECT_FALSE(WriteDirectoryOrder(ImageMedium(path), dir->Entries));
  EXPECT_EQ(GetStatus(), 102);
  EXPECT_TRUE(ReadBytes(path) == img);
  SetStatus(0);

  // A listing older than the disk: the entry's slot holds another file by now.
  auto stale = Listing();
  BlockAt(img, 18, 1)[3] = 5;
  WriteBytes(path, img);
  EXPECT_FALSE(WriteDirectoryOrder(ImageMedium(path), stale->Entries));
  EXPECT_TRUE(ReadBytes(path) == img);
}

TEST_F(DirectoryOrderTest, EmptyListLeavesAnEmptyDirectory) {
  Write("A", 0);  // a zero-block file can be removed
  auto dir = Listing();
  dir->Entries.Clear();
  ASSERT_TRUE(WriteDirectoryOrder(ImageMedium(path), dir->Entries));
  EXPECT_EQ(Listing()->Entries.Count(), 0u);
}

}  // namespace
