// The directory editor's reordering: moves at the ends, the exchange sort and the marking
// order.
#include <gtest/gtest.h>

#include "model/DirOrder.h"
#include "model/FileType.h"

namespace {

TDirCollection List(std::initializer_list<TDirEntry> entries) {
  TDirCollection c(sortmode::MediumOrder);
  // MediumOrder keeps the given order, so only SortDirectory moves entries.
  for (const TDirEntry& e : entries) c.Insert(std::make_unique<TDirEntry>(e));
  return c;
}

std::string Names(const TDirCollection& c) {
  std::string s;
  for (const auto& e : c) s += e->Name + " ";
  return s;
}

TEST(DirOrderTest, SortsByEachKey) {
  struct Case {
    DirSortKey key;
    bool descending;
    const char* expected;
  };
  const Case cases[] = {
      {DirSortKey::Name, false, "A B C D "},
      {DirSortKey::Name, true, "D C B A "},
      {DirSortKey::Blocks, true, "A C B D "},  // 9 5 5 1: equal sizes as the exchanges leave them
      {DirSortKey::Blocks, false, "D B C A "},
      {DirSortKey::Type, false, "B D A C "},  // PRG PRG SEQ USR
  };
  for (const Case& c : cases) {
    TDirCollection list = List({{.Blocks = 5, .Name = "C", .FileType = ftype::Usr},
                                {.Blocks = 9, .Name = "A", .FileType = ftype::Seq},
                                {.Blocks = 5, .Name = "B", .FileType = ftype::Prg},
                                {.Blocks = 1, .Name = "D", .FileType = ftype::Prg}});
    SortDirectory(list, c.key, c.descending);
    EXPECT_EQ(Names(list), c.expected) << static_cast<int>(c.key) << c.descending;
  }
}

TEST(DirOrderTest, MarkingOrderGathersTheMarkedAtTheFront) {
  TDirCollection list = List({{.Name = "W"}, {.Mark = 2, .Name = "A"}, {.Name = "X"},
                              {.Mark = 1, .Name = "C"}, {.Name = "Y"}});
  SortDirectory(list, DirSortKey::Mark, false);
  // Marked entries come first by mark number, 1 before 2, and the unmarked keep their order.
  EXPECT_EQ(Names(list), "C A W X Y ");
  EXPECT_EQ(list.At(0).Mark, 1);  // marks are kept
}

TEST(DirOrderTest, MovesStayInsideTheList) {
  TDirCollection list = List({{.Name = "A"}, {.Name = "B"}, {.Name = "C"}});
  // Index 3 is past the last of three entries, so nothing moves and the list is unchanged.
  EXPECT_FALSE(MoveEntry(list, 2, 3));
  EXPECT_TRUE(MoveEntry(list, 0, 1));
  EXPECT_EQ(Names(list), "B A C ");
  auto sep = MakeSeparator(18);
  EXPECT_TRUE(IsSeparatorName(sep->Name));
  // A separator is a DEL entry with no directory slot, recognised by its name.
  EXPECT_EQ(sep->DirIndex, kNoSlot);
  EXPECT_EQ(sep->FileType, ftype::Del);
}

}  // namespace
