/*
 * Tests the catalogue text file kept by TFileList. Init opens the catalogue at a path, or creates
 * it, and loads its lines as TListRecord values. AddEntry and AddMedium add records, and Done
 * sorts them by the chosen order and writes each as a fixed-column line ending in CR LF. Reopening
 * with FileOrder reads back the order on disk. The failure cases check that a Done which cannot
 * finish leaves the old catalogue as it was, with no extra files beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/FileList.h"
#include "model/FileType.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps the CR LF line ends as written.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TDirEntry Entry(const std::string& name, std::uint16_t type, std::int16_t blocks) {
  return TDirEntry{.Blocks = blocks, .Name = name, .FileType = type};
}

std::vector<std::string> Names(const std::vector<TListRecord>& records) {
  std::vector<std::string> names;
  // Only the word before the first space is compared, so padding in a parsed name cannot change
  // the result.
  for (const auto& r : records) names.push_back(r.Name.substr(0, r.Name.find(' ')));
  return names;
}

class Catalogue : public ::testing::Test {
 protected:
  // Writes five records in this order with the given sort order and reads them back.
  std::vector<TListRecord> WriteFive(std::uint16_t sortMode) {
    // Removing the file first means Init loads nothing from the previous call.
    std::filesystem::remove(path);
    auto list = TFileList::Init(path, sortMode);
    list->AddEntry(Entry("DELTA", ftype::Seq, 3), "B.D64");
    list->AddEntry(Entry("ALPHA", ftype::Prg, 40), "C.D64");
    // A medium record has type 0 and 0 blocks, and its name is written in capitals.
    list->AddMedium("echo", "A.T64");
    list->AddEntry(Entry("CHARLIE", ftype::Prg, 3), "A.T64");
    // With -1 blocks, BRAVO is the smallest in the size order.
    list->AddEntry(Entry("BRAVO", ftype::Usr, -1), "B.D64");
    EXPECT_TRUE(list->Done());
    // Reopening with FileOrder reads the lines back in the order Done wrote them.
    return TFileList::Init(path, listsort::FileOrder)->Records();
  }
  TempDir temp;
  // temp is declared before path, so it exists when this path is built from it.
  std::string path = temp.Path("files.lst");
};

TEST_F(Catalogue, LinesHaveFixedColumns) {
  auto list = TFileList::Init(path, listsort::ByName);
  EXPECT_TRUE(std::filesystem::exists(path));  // a missing catalogue is created empty
  list->AddEntry(Entry("GAME", ftype::Prg, 17), "WORK.D64");
  list->AddMedium("my disk", "DISK");
  ASSERT_TRUE(list->Done());
  // The name column is 18 characters, the type 3, and the blocks are right-aligned in 6, followed
  // by two spaces and the medium; a medium line leaves the type blank, and ByName puts GAME before
  // MY DISK.
  EXPECT_EQ(ReadText(path),
            "GAME              PRG    17  WORK.D64\r\n"
            "MY DISK                   0  DISK\r\n");
  auto back = TFileList::Init(path, listsort::FileOrder);
  ASSERT_EQ(back->Records().size(), 2u);
  EXPECT_EQ(back->Records()[1].FileType, 0);  // a medium line reads back as type 0
  EXPECT_EQ(back->Records()[0].Blocks, 17);
}

TEST_F(Catalogue, ReadsBackExactlyWhatItWrote) {
  // Only CR LF ends a line, so the lone 0x0D stays part of the name.
  const std::string original =
      "NAME \xC1\xC2\x0D          DEL     0  IMAGE.D64\r\n"  // PETSCII RETURN inside a name
      "X                 REL  1234  PC\r\n"
      "DIR               DOS    -5  DOS\r\n"
      "HUGE              DOS  32767  DOS\r\n"  // a fifth digit moves the medium along
      "gr\xC3\xBC\xC3\x9F"
      "e.prg       DOS     2  DOS\r\n";
  std::ofstream(path, std::ios::binary) << original;
  auto list = TFileList::Init(path, listsort::FileOrder);
  ASSERT_EQ(list->Records().size(), 5u);
  EXPECT_EQ(list->Records()[0].FileType, ftype::Del);
  EXPECT_EQ(list->Records()[2].Blocks, -5);
  EXPECT_EQ(list->Records()[3].Blocks, 32767);
  EXPECT_EQ(list->Records()[3].Medium, "DOS");
  ASSERT_TRUE(list->Done());
  // Writing the unchanged records reproduces the file byte for byte, odd bytes and the wide number
  // included.
  EXPECT_EQ(ReadText(path), original);

  const TListRecord shortLine = ParseListLine("SHORT LINE");
  // A line too short for the columns becomes all name, with type 0, 0 blocks and no medium.
  EXPECT_EQ(shortLine, (TListRecord{"SHORT LINE", 0, 0, ""}));
  EXPECT_EQ(ParseListLine("A                 PRG  12ab  M").Blocks, 0);  // not a number
}

TEST_F(Catalogue, SortsByEachOrderAndKeepsFileOrderOtherwise) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(WriteFive(listsort::ByName)), (V{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}));
  // Type order puts the medium line's type 0 first, then PRG, SEQ and USR.
  EXPECT_EQ(Names(WriteFive(listsort::ByType)), (V{"ECHO", "ALPHA", "CHARLIE", "DELTA", "BRAVO"}));
  // The sizes are -1, 0, 3, 3 and 40; CHARLIE goes ahead of DELTA although DELTA was written
  // first.
  EXPECT_EQ(Names(WriteFive(listsort::BySize)), (V{"BRAVO", "ECHO", "CHARLIE", "DELTA", "ALPHA"}));
  // The media in order are A.T64, A.T64, B.D64, B.D64 and C.D64.
  EXPECT_EQ(Names(WriteFive(listsort::ByMedium)),
            (V{"ECHO", "CHARLIE", "DELTA", "BRAVO", "ALPHA"}));
  EXPECT_EQ(Names(WriteFive(listsort::FileOrder)),
            (V{"DELTA", "ALPHA", "ECHO", "CHARLIE", "BRAVO"}));

  // Order 5 appends to what is there.
  auto list = TFileList::Init(path, listsort::FileOrder);
  list->AddEntry(Entry("AAA", ftype::Prg, 1), "Z");
  ASSERT_TRUE(list->Done());
  EXPECT_EQ(Names(TFileList::Init(path, listsort::FileOrder)->Records()),
            (V{"DELTA", "ALPHA", "ECHO", "CHARLIE", "BRAVO", "AAA"}));
}

TEST_F(Catalogue, ExchangeSortOrderAmongEqualKeys) {
  // Equal sizes: the exchange sort moves records past each other in a fixed way.
  std::vector<TListRecord> records = {
      {"A", 5, 2, "m"}, {"B", 5, 1, "m"}, {"C", 5, 2, "m"}, {"D", 5, 1, "m"}};
  // The expected order fixes exactly where the exchanges leave these records.
  SortListRecords(records, listsort::BySize);
  EXPECT_EQ(Names(records), (std::vector<std::string>{"B", "D", "C", "A"}));
}

TEST_F(Catalogue, AFullDiskKeepsTheOldCatalogue) {
  const std::string old = "OLD               PRG     1  A\r\n";
  std::ofstream(path, std::ios::binary) << old;
  auto list = TFileList::Init(path, listsort::ByName);
  // Each medium line is 27 columns, two spaces, B and CR LF, 32 bytes in all, so 100 lines need
  // 3200 bytes, far over the 200-byte limit.
  for (int i = 0; i < 100; ++i) list->AddMedium("NEW" + std::to_string(i), "B");
  bool done = true;
  {
    // The limit lasts only for Done and is lifted before the file is read back.
    FileSizeLimit limit(200);
    done = list->Done();
  }
  EXPECT_FALSE(done);
  EXPECT_EQ(ReadText(path), old);
  EXPECT_TRUE(std::filesystem::exists(path));
  // No name containing tmp may remain in the folder after the failed Done.
  for (const auto& e : std::filesystem::directory_iterator(temp.Root()))
    EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();  // no leftovers
}

TEST_F(Catalogue, AnUnreadableCatalogueIsNotReplaced) {
  std::ofstream(path, std::ios::binary) << "OLD               PRG     1  A\r\n";
  // The folder is opened to everyone but the file is left write-only, so the unprivileged run
  // cannot read it.
  OpenToAll(temp.Root());
  std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  EXPECT_EQ(RunUnprivileged([&] {
              auto list = TFileList::Init(path, listsort::ByName);
              list->AddMedium("NEW", "B");
              // Returning 1 on success means the expected 0 demands that Done fails.
              return list->Done() ? 1 : 0;
            }),
            0);
  // Restoring the rights lets the test read the file and lets the folder be removed.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadText(path), "OLD               PRG     1  A\r\n");
}

}  // namespace
