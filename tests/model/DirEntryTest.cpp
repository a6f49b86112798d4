/*
 * Tests the directory model. TDirCollection orders entries by the mode it was built with and hands
 * out entries on removal. TDirEntry::Copy resets the marking. The name helpers upper-case, pad and
 * match extensions. TMemFile takes the entry from a GEOS CVT signature, or else keeps the PC
 * entry. The shared memory-file list is searched by entry. A very long block chain is released.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/DirEntry.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "model/Names.h"

namespace {

std::unique_ptr<TDirEntry> Entry(const std::string& name, std::uint16_t type,
                                 std::int16_t blocks = 1, std::uint8_t flags = 0) {
  // Fields that are not named keep their defaults.
  return std::make_unique<TDirEntry>(
      TDirEntry{.Blocks = blocks, .Name = name, .FileType = type, .Flags = flags});
}

std::vector<std::string> Names(const TDirCollection& c) {
  std::vector<std::string> names;
  for (const auto& e : c) names.push_back(e->Name);
  return names;
}

TEST(DirCollection, DrivesThenDirectoriesThenFilesByName) {
  TDirCollection c(sortmode::DrivesDirsByName);
  c.Insert(Entry("ZZ", ftype::Prg));
  c.Insert(Entry("(-C-)", ftype::PcDrive));
  c.Insert(Entry("UTIL", ftype::PcDirectory));
  c.Insert(Entry("(-A-)", ftype::PcDrive));
  c.Insert(Entry("AA", ftype::PcFile));
  // The two equal names are both kept; the collection does not merge duplicates.
  c.Insert(Entry("AA", ftype::PcFile, 7));
  // Drives come first, then directories, then files by name, with the Prg entry sorted among the
  // PC files.
  EXPECT_EQ(Names(c), (std::vector<std::string>{"(-A-)", "(-C-)", "UTIL", "AA", "AA", "ZZ"}));
  // Bytes compare unsigned: a PETSCII shifted letter sorts after plain ASCII.
  TDirCollection bytes(sortmode::DrivesDirsByName);
  bytes.Insert(Entry("\xC1", ftype::Prg));
  bytes.Insert(Entry("B", ftype::Prg));
  bytes.Insert(Entry("BA", ftype::Prg));
  // A prefix sorts first, and 0xC1 compared as unsigned lands after 'B'; as a signed char it would
  // come first.
  EXPECT_EQ(Names(bytes), (std::vector<std::string>{"B", "BA", "\xC1"}));
}

TEST(DirCollection, MediumOrderKeepsInsertionOrder) {
  TDirCollection c(sortmode::MediumOrder);
  // All entries are drives, which the other mode would sort by name; here both the order and the
  // duplicates stay.
  for (const char* name : {"ZZ", "AA", "ZZ", "(-C-)", "MM"}) c.Insert(Entry(name, ftype::PcDrive));
  EXPECT_EQ(Names(c), (std::vector<std::string>{"ZZ", "AA", "ZZ", "(-C-)", "MM"}));
  // Remove hands back ownership of the entry it takes out.
  auto removed = c.Remove(1);
  EXPECT_EQ(removed->Name, "AA");
  EXPECT_EQ(c.Count(), 4u);
}

TEST(DirEntry, CopyIsNeverMarked) {
  auto e = Entry("GAME", ftype::Prg, 12, eflag::Locked);
  e->Mark = 3;
  e->Extra[8] = 9;
  // The copy keeps the name, blocks, flags and Extra; only Mark is reset.
  auto copy = e->Copy();
  EXPECT_EQ(copy->Mark, 0);
  EXPECT_EQ(copy->Name, "GAME");
  EXPECT_EQ(copy->Blocks, 12);
  EXPECT_EQ(copy->Flags, eflag::Locked);
  EXPECT_EQ(copy->Extra[8], 9);
}

TEST(Names, UpperName) {
  EXPECT_EQ(UpperName("abc XYZ 09"), "ABC XYZ 09");
  EXPECT_EQ(UpperName("gr\x81\xE1" "e.prg"), "GR\x9A\xE1" "E.PRG");  // grüße, ß stays
  EXPECT_EQ(UpperName("\x84\x94"), "\x8E\x99");
  EXPECT_EQ(UpperPcName("grüße.prg"), "GRÜßE.PRG");
  EXPECT_EQ(UpperPcName("äöü Ä"), "ÄÖÜ Ä");
  // -32768 is the smallest 16-bit value, and its negation does not fit in 16 bits.
  EXPECT_EQ(IntToStr(-32768), "-32768");
  EXPECT_EQ(PadName("AB", 4), "AB\xA0\xA0");
  EXPECT_TRUE(HasExtension("GAME.D64", ".d64"));
  EXPECT_TRUE(HasExtension("game.d64", ".D64"));
  EXPECT_FALSE(HasExtension("d64", ".d64"));
}

TEST(MemFile, GeosCvtEntryOrPlainCopy) {
  auto data = std::make_unique<TBlockBuf>();
  auto& c = data->Data;
  // The buffer is laid out as a directory entry: a type byte at 0, a 16-byte name at 3 padded with
  // 0xA0, extra bytes from 19, a little-endian block count at 28, and the signature at 30.
  c[0] = 0xC3;  // locked, closed USR
  std::memcpy(&c[3], "GEOWRITE\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0", 16);
  c[19] = 0x13;  // first extra byte
  // Bytes 28 and 29 give 0x012C = 300 blocks, which replaces the PC entry's 5.
  c[28] = 0x2C;
  c[29] = 0x01;
  std::memcpy(&c[30], "PRG formatted GEOS file V1.0", 28);
  auto pcEntry = Entry("TEST.GEO", ftype::PcFile, 5, eflag::Locked);
  TMemFile geos(*pcEntry, std::move(data));
  // The name ends at the first 0xA0 pad byte.
  EXPECT_EQ(geos.Entry->Name, "GEOWRITE");
  EXPECT_EQ(geos.Entry->FileType, ftype::Usr);
  EXPECT_EQ(geos.Entry->Flags, 0);  // memory copies never keep the lock
  EXPECT_EQ(geos.Entry->Blocks, 300);
  EXPECT_EQ(geos.Entry->Extra[0], 0x13);

  auto other = std::make_unique<TBlockBuf>();
  TMemFile plain(*pcEntry, std::move(other));  // no signature: the PC entry itself
  EXPECT_EQ(plain.Entry->Name, "TEST.GEO");
  EXPECT_EQ(plain.Entry->FileType, ftype::PcFile);
  EXPECT_EQ(plain.Entry->Flags, 0);

  auto lower = Entry("test.geo", ftype::PcFile);  // host names match in any case
  auto signed_ = std::make_unique<TBlockBuf>();
  std::memcpy(&signed_->Data[30], "PRG formatted GEOS file V1.0", 28);
  signed_->Data[3] = 'G';
  signed_->Data[4] = 0xA0;
  TMemFile lowerGeos(*lower, std::move(signed_));
  // With the pad at byte 4, the name is the single letter G.
  EXPECT_EQ(lowerGeos.Entry->Name, "G");

  auto prg = Entry("TEST.PRG", ftype::PcFile);  // no .GEO: never taken for CVT
  auto signedPrg = std::make_unique<TBlockBuf>();
  std::memcpy(&signedPrg->Data[30], "PRG formatted GEOS file V1.0", 28);
  TMemFile notGeos(*prg, std::move(signedPrg));
  EXPECT_EQ(notGeos.Entry->Name, "TEST.PRG");
}

TEST(MemFile, FindByNameBlocksTypeAndFlags) {
  // MemoryFiles returns the shared list head; the test builds B then A on it by hand and clears it
  // at the end, so later tests start without these files.
  auto& head = MemoryFiles();
  auto a = Entry("A", ftype::Prg, 2);
  auto b = Entry("B", ftype::Seq, 3);
  head = std::make_unique<TMemFile>(*a, nullptr);
  auto second = std::make_unique<TMemFile>(*b, nullptr);
  second->Next = std::move(head);
  head = std::move(second);
  // Lookup matches name, blocks and type together; the same name with other blocks or another type
  // finds nothing.
  EXPECT_EQ(FindMemFile(*a), head->Next.get());
  EXPECT_EQ(FindMemFile(*b), head.get());
  EXPECT_EQ(FindMemFile(*Entry("A", ftype::Prg, 3)), nullptr);
  EXPECT_EQ(FindMemFile(*Entry("A", ftype::Seq, 2)), nullptr);
  head.reset();
}

TEST(BlockBuf, LongChainsReleaseWithoutRecursion) {
  TBlockList first = std::make_unique<TBlockBuf>();
  TBlockBuf* last = first.get();
  // At 200000 blocks, releasing the chain with one nested destructor call per block could run out
  // of stack.
  for (int i = 0; i < 200000; ++i) {
    last->Next = std::make_unique<TBlockBuf>();
    last = last->Next.get();
  }
  EXPECT_EQ(ChainLength(first.get()), 200001u);
  first.reset();
}

}  // namespace
