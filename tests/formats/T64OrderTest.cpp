// A T64 directory written in a new order: the files read as before, a separator holds no
// data, and a list longer than the directory writes nothing.
#include <gtest/gtest.h>

#include "formats/FileData.h"
#include "formats/T64Archive.h"
#include "formats/T64Layout.h"
#include "model/DirOrder.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

std::string Program(int length, int seed) {
  std::string bytes("\x01\x08", 2);
  for (int i = 0; i < length; ++i) bytes += static_cast<char>((i * 5 + seed * 11) & 0xFF);
  return bytes;
}

TEST(T64OrderTest, ReorderedArchiveKeepsItsFiles) {
  TempDir temp;
  const std::string path = temp.Path("t.t64");
  ASSERT_TRUE(CreateT64(path));
  for (int i = 0; i < 3; ++i) {
    TBlockList data = FileDataFromBytes(Program(300 + i * 100, i));
    ASSERT_TRUE(AddToT64(1, data.get(), TDirEntry{.Name = "F" + std::to_string(i), .FileType = ftype::Prg}, path));
  }
  auto dir = ReadT64Directory(path);
  ASSERT_EQ(dir->Entries.Count(), 3u);
  MoveEntry(dir->Entries, 2, 0);
  dir->Entries.InsertAt(1, MakeSeparator(18));
  ASSERT_TRUE(WriteT64Order(dir->Entries, path));
  auto back = ReadT64Directory(path);
  std::string names;
  for (const auto& e : back->Entries) names += e->Name + " ";
  EXPECT_EQ(names, "F2 ---------------- F0 F1 ");
  EXPECT_EQ(back->Entries.At(1).Blocks, 0);
  EXPECT_EQ(back->Entries.At(1).FileType, ftype::Del);
  for (std::size_t i : {0u, 2u, 3u}) {
    TDirEntry& e = back->Entries.At(i);
    TBlockList data = ReadT64File(e, path);
    EXPECT_EQ(BytesFromDataList(data.get()), Program(300 + (e.Name[1] - '0') * 100, e.Name[1] - '0'))
        << e.Name;
  }
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(t64::UsedCount(reinterpret_cast<const std::uint8_t*>(bytes.data())), 4);

  for (int i = 0; i < 30; ++i) back->Entries.InsertAt(0, MakeSeparator(18));
  EXPECT_FALSE(WriteT64Order(back->Entries, path));
  EXPECT_EQ(GetStatus(), status::WriteError);
  EXPECT_TRUE(ReadBytes(path) == bytes);
  SetStatus(0);
}

}  // namespace
