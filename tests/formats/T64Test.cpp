#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/Status.h"
#include "formats/FileData.h"
#include "formats/T64Archive.h"
#include "formats/T64Layout.h"
#include "model/FileType.h"
#include "support/FileSizeLimit.h"
#include "support/Images.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

// A program: load address, then `length` bytes that differ from file to file.
std::string Program(int load, int length, int seed) {
  std::string bytes{static_cast<char>(load & 0xFF), static_cast<char>((load >> 8) & 0xFF)};
  for (int i = 0; i < length; ++i) bytes += static_cast<char>((i * 7 + seed * 13) & 0xFF);
  return bytes;
}

TDirEntry Entry(const std::string& name, std::uint16_t type = ftype::Prg) {
  return TDirEntry{.Name = name, .FileType = type};
}

bool Add(const std::string& path, const std::string& name, const std::string& bytes,
         std::uint16_t type = ftype::Prg, int growth = 1) {
  TBlockList data = FileDataFromBytes(bytes);
  return AddToT64(growth, data.get(), Entry(name, type), path);
}

std::unique_ptr<TDirEntry> Find(const std::string& path, const std::string& name) {
  auto dir = ReadT64Directory(path);
  if (!dir) return nullptr;
  for (const auto& e : dir->Entries) {
    if (e->Name == name) return e->Copy();
  }
  return nullptr;
}

std::string ReadBack(const std::string& path, const std::string& name) {
  auto entry = Find(path, name);
  if (!entry) return "<not listed>";
  TBlockList data = ReadT64File(*entry, path);
  return data ? BytesFromDataList(data.get()) : "<unreadable>";
}

std::uint32_t SlotOffset(const std::string& archive, std::size_t index) {
  return t64::Get32(reinterpret_cast<const std::uint8_t*>(archive.data()) +
                    t64::SlotPosition(index) + 8);
}

// An archive written by hand: a header with `signature`, then slots (entry type 1, PRG)
// whose end addresses are all the bogus $C3C6 that old converters wrote, then the data.
std::string HandMadeArchive(const std::string& signature,
                            const std::vector<std::pair<std::string, std::string>>& files,
                            std::uint16_t directorySize) {
  auto header = t64::NewHeader(directorySize);
  std::memcpy(header.data(), signature.data(), std::min<std::size_t>(signature.size(), 32));
  t64::Put16(&header[0x24], static_cast<std::uint16_t>(files.size()));
  std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
  std::string directory(t64::kSlotSize * directorySize, '\0');
  std::string data;
  std::uint32_t offset = static_cast<std::uint32_t>(t64::SlotPosition(directorySize));
  for (std::size_t k = 0; k < files.size(); ++k) {
    auto* slot = reinterpret_cast<std::uint8_t*>(directory.data()) + t64::kSlotSize * k;
    const std::string& content = files[k].second;
    slot[0] = 1;
    slot[1] = 0x82;
    slot[2] = static_cast<std::uint8_t>(content[0]);
    slot[3] = static_cast<std::uint8_t>(content[1]);
    t64::Put16(slot + 4, 0xC3C6);
    t64::Put32(slot + 8, offset + static_cast<std::uint32_t>(data.size()));
    const std::string name = t64::PadBlanks(files[k].first, 16);
    std::memcpy(slot + 0x10, name.data(), 16);
    data += content.substr(2);
  }
  return bytes + directory + data;
}

class T64 : public ::testing::Test {
 protected:
  void SetUp() override { SetStatus(status::Ok); }
  TempDir temp;
  std::string path = temp.Path("TAPE.T64");
};

TEST_F(T64, NewArchiveTakesThirtyFilesAndTheNextGrowsTheDirectory) {
  ASSERT_TRUE(CreateT64(path));
  auto empty = ReadT64Directory(path);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Entries.Count(), 0u);
  EXPECT_EQ(empty->Header, "CREATED WITH KELPTON    ");  // no 0 byte: all 24 characters
  EXPECT_EQ(ReadBytes(path).size(), 64u + 30 * 32);

  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Add(path, "FILE" + std::to_string(i), Program(0x0801, 100 + 37 * i, i))) << i;
  }
  const std::string full = ReadBytes(path);
  EXPECT_EQ(t64::DirectorySize(reinterpret_cast<const std::uint8_t*>(full.data())), 30);

  ASSERT_TRUE(Add(path, "FILE30", Program(0xC000, 600, 30)));
  const std::string grown = ReadBytes(path);
  const auto* header = reinterpret_cast<const std::uint8_t*>(grown.data());
  EXPECT_EQ(t64::DirectorySize(header), 38);
  EXPECT_EQ(t64::UsedCount(header), 31);
  for (std::size_t k = 0; k < 30; ++k) {
    EXPECT_EQ(SlotOffset(grown, k), SlotOffset(full, k) + 256) << "slot " << k;
  }
  EXPECT_EQ(SlotOffset(grown, 30), full.size() + 256);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(ReadBack(path, "FILE" + std::to_string(i)),
              Program(i == 30 ? 0xC000 : 0x0801, i == 30 ? 600 : 100 + 37 * i, i))
        << i;
  }
  auto dir = ReadT64Directory(path);
  EXPECT_EQ(dir->Entries.At(30).Blocks, 3);  // 600 bytes plus the load address
}

TEST_F(T64, DeletingKeepsEveryOtherFileReadable) {
  ASSERT_TRUE(CreateT64(path));
  ASSERT_TRUE(Add(path, "FIRST", Program(0x0801, 500, 1)));
  ASSERT_TRUE(Add(path, "SECOND", Program(0x1000, 300, 2)));
  ASSERT_TRUE(Add(path, "THIRD", Program(0x2000, 700, 3)));
  const std::size_t before = ReadBytes(path).size();

  ASSERT_TRUE(DeleteFromT64(Entry("FIRST"), path));
  EXPECT_EQ(ReadBytes(path).size(), before - 500);
  // The freed slot is at the front now, so the next file's data comes after THIRD's while
  // its slot comes first: data order and slot order differ.
  ASSERT_TRUE(Add(path, "FOURTH", Program(0x3000, 260, 4)));
  ASSERT_TRUE(DeleteFromT64(Entry("THIRD"), path));

  auto dir = ReadT64Directory(path);
  ASSERT_EQ(dir->Entries.Count(), 2u);
  EXPECT_EQ(ReadBack(path, "SECOND"), Program(0x1000, 300, 2));
  EXPECT_EQ(ReadBack(path, "FOURTH"), Program(0x3000, 260, 4));
  EXPECT_EQ(t64::UsedCount(reinterpret_cast<const std::uint8_t*>(ReadBytes(path).data())), 2);

  EXPECT_FALSE(DeleteFromT64(Entry("FIRST"), path));
  EXPECT_EQ(GetStatus(), status::CannotOpenMedium);
}

// A damaged slot whose data would start far beyond the end of the file: deleting it removes
// the slot and no bytes, and the other files stay readable (FIRST, whose length comes from
// the next offset, keeps the orphaned bytes behind its own).
TEST_F(T64, DeletingASlotWhoseDataLiesBeyondTheFile) {
  ASSERT_TRUE(CreateT64(path));
  ASSERT_TRUE(Add(path, "FIRST", Program(0x0801, 500, 1)));
  ASSERT_TRUE(Add(path, "LOST", Program(0x1000, 300, 2)));
  ASSERT_TRUE(Add(path, "THIRD", Program(0x2000, 700, 3)));
  std::string bytes = ReadBytes(path);
  const std::size_t lost = t64::SlotPosition(static_cast<std::size_t>(Find(path, "LOST")->DirIndex));
  bytes[lost + 8] = 0;
  bytes[lost + 9] = 0;
  bytes[lost + 10] = 0x7F;  // offset 0x7F0000
  WriteBytes(path, bytes);

  ASSERT_TRUE(DeleteFromT64(Entry("LOST"), path));
  EXPECT_EQ(ReadBytes(path).size(), bytes.size());
  EXPECT_EQ(ReadT64Directory(path)->Entries.Count(), 2u);
  const std::string first = Program(0x0801, 500, 1);
  EXPECT_EQ(ReadBack(path, "FIRST").substr(0, first.size()), first);
  EXPECT_EQ(ReadBack(path, "THIRD"), Program(0x2000, 700, 3));
}

TEST_F(T64, WrongEndAddressesAndGarbageSignatureStillReadAndAreRepaired) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ALPHA", Program(0x0801, 1000, 1)}, {"BETA", Program(0x4000, 10, 2)}};
  WriteBytes(path, HandMadeArchive("\xFF\xFEgarbage", files, 4));

  auto dir = ReadT64Directory(path);
  ASSERT_TRUE(dir);
  ASSERT_EQ(dir->Entries.Count(), 2u);
  EXPECT_EQ(dir->Entries.At(0).Blocks, 4);  // 1000 data bytes, whatever the end address says
  EXPECT_EQ(dir->Entries.At(1).Blocks, 1);
  EXPECT_EQ(ReadBack(path, "ALPHA"), files[0].second);
  EXPECT_EQ(ReadBack(path, "BETA"), files[1].second);

  ASSERT_TRUE(CheckT64(path));
  const std::string repaired = ReadBytes(path);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(repaired.data());
  EXPECT_EQ(t64::Get16(bytes + t64::SlotPosition(0) + 4), 0x0801 + 1000);
  EXPECT_EQ(t64::Get16(bytes + t64::SlotPosition(1) + 4), 0x4000 + 10);
  EXPECT_EQ(ReadBack(path, "ALPHA"), files[0].second);
}

TEST_F(T64, CheckMovesUsedSlotsTogetherAndFixesTheCount) {
  std::string archive = HandMadeArchive(
      "C64S tape file", {{"A", Program(1, 5, 1)}, {"B", Program(2, 5, 2)}, {"C", Program(3, 5, 3)}},
      6);
  auto* bytes = reinterpret_cast<std::uint8_t*>(archive.data());
  // Slot 1 moves to slot 4, leaving a gap; the header claims 9 used slots.
  std::memcpy(bytes + t64::SlotPosition(4), bytes + t64::SlotPosition(1), 32);
  std::memset(bytes + t64::SlotPosition(1), 0, 32);
  t64::Put16(bytes + 0x24, 9);
  WriteBytes(path, archive);

  ASSERT_TRUE(CheckT64(path));
  auto dir = ReadT64Directory(path);
  ASSERT_EQ(dir->Entries.Count(), 3u);
  EXPECT_EQ(dir->Entries.At(0).Name, "A");
  EXPECT_EQ(dir->Entries.At(1).Name, "C");
  EXPECT_EQ(dir->Entries.At(2).Name, "B");
  EXPECT_EQ(dir->Entries.At(2).DirIndex, 2);
  EXPECT_EQ(t64::UsedCount(reinterpret_cast<const std::uint8_t*>(ReadBytes(path).data())), 3);
  EXPECT_EQ(ReadBack(path, "B"), Program(2, 5, 2));
}

TEST_F(T64, DataLengthsComeFromOffsets) {
  struct Case {
    std::vector<std::uint32_t> offsets;
    std::int64_t fileSize;
    std::vector<std::int64_t> lengths;
  };
  const Case cases[] = {
      {{1024, 1100, 1050}, 1200, {26, 100, 50}},  // data order differs from slot order
      {{0, 2}, 10, {0, 8}},                       // 2 bytes at offset 0 count as nothing
      {{1024, 5000}, 2000, {976, 0}},             // an offset past the end has no data
      {{1024, 1024}, 1100, {76, 76}},
  };
  for (const Case& c : cases) {
    std::vector<t64::T64Slot> slots(c.offsets.size());
    for (std::size_t i = 0; i < slots.size(); ++i) t64::Put32(&slots[i].Raw[8], c.offsets[i]);
    EXPECT_EQ(t64::DataLengths(slots, c.fileSize), c.lengths) << "first offset " << c.offsets[0];
  }
}

TEST_F(T64, NamesRenamesAndTypes) {
  ASSERT_TRUE(CreateT64(path));
  ASSERT_TRUE(Add(path, "GAME", Program(0x0801, 20, 1)));
  EXPECT_FALSE(Add(path, "GAME  ", Program(0x0801, 20, 2)));  // the blanks are padding
  EXPECT_EQ(GetStatus(), status::FileExists);
  SetStatus(status::Ok);

  auto game = Find(path, "GAME");
  ASSERT_TRUE(game);
  ASSERT_TRUE(RenameInT64(*game, "new name", path));
  game->Name = "NEW NAME";  // as the listing shows it after the rename
  ASSERT_TRUE(SetT64FileType(*game, path, ftype::Usr));
  ASSERT_TRUE(RenameTape(path, "my tape"));
  auto dir = ReadT64Directory(path);
  EXPECT_EQ(dir->Header, "MY TAPE                 ");
  ASSERT_EQ(dir->Entries.Count(), 1u);
  EXPECT_EQ(dir->Entries.At(0).Name, "NEW NAME");
  EXPECT_EQ(dir->Entries.At(0).FileType, ftype::Usr);

  // A tape name with a 0 byte ends there.
  std::string bytes = ReadBytes(path);
  bytes[0x28 + 3] = '\0';
  WriteBytes(path, bytes);
  EXPECT_EQ(ReadT64Directory(path)->Header, "MY ");

  // An entry from an older listing whose slot lies beyond the directory is refused.
  TDirEntry stale = Entry("X");
  stale.DirIndex = 30;
  const std::string untouched = ReadBytes(path);
  EXPECT_FALSE(RenameInT64(stale, "Y", path));
  EXPECT_EQ(GetStatus(), status::T64Position);
  EXPECT_EQ(ReadBytes(path), untouched);
}

// After a delete the slots behind it move up: an entry of the listing read before still
// names its old slot, which now holds the next file or nothing. Renaming or retyping through
// it changes nothing and says so; deleting through it takes the file of its name.
TEST_F(T64, EntriesOfAnOlderListingChangeNoOtherFile) {
  ASSERT_TRUE(CreateT64(path));
  ASSERT_TRUE(Add(path, "FIRST", Program(0x0801, 50, 1)));
  ASSERT_TRUE(Add(path, "SECOND", Program(0x0801, 50, 2)));
  ASSERT_TRUE(Add(path, "THIRD", Program(0x0801, 50, 3)));
  auto second = Find(path, "SECOND");
  auto third = Find(path, "THIRD");
  ASSERT_TRUE(DeleteFromT64(*Find(path, "FIRST"), path));
  const std::string after = ReadBytes(path);

  const struct {
    const char* what;
    std::function<bool()> change;
  } cases[] = {
      {"rename into THIRD's old slot, now empty", [&] { return RenameInT64(*third, "X", path); }},
      {"rename into SECOND's old slot, now THIRD's", [&] { return RenameInT64(*second, "X", path); }},
      {"retype through SECOND's old slot", [&] { return SetT64FileType(*second, path, ftype::Seq); }},
      {"retype through THIRD's old slot", [&] { return SetT64FileType(*third, path, ftype::Seq); }},
  };
  for (const auto& c : cases) {
    SetStatus(status::Ok);
    EXPECT_FALSE(c.change()) << c.what;
    EXPECT_EQ(GetStatus(), status::CannotOpenMedium) << c.what;
    EXPECT_EQ(ReadBytes(path), after) << c.what;
  }
  SetStatus(status::Ok);
  ASSERT_TRUE(DeleteFromT64(*third, path));
  auto dir = ReadT64Directory(path);
  ASSERT_EQ(dir->Entries.Count(), 1u);
  EXPECT_EQ(ReadBack(path, "SECOND"), Program(0x0801, 50, 2));
}

TEST_F(T64, FrozenFilesAndTinyFilesKeepTheirBytes) {
  ASSERT_TRUE(CreateT64(path));
  const std::string frozen = Program(0x1234, 400, 9);
  ASSERT_TRUE(Add(path, "SNAP", frozen, ftype::Frozen));
  ASSERT_TRUE(Add(path, "EMPTY", std::string(), ftype::Seq));
  auto dir = ReadT64Directory(path);
  EXPECT_EQ(dir->Entries.At(0).FileType, ftype::Frozen);
  EXPECT_EQ(ReadBack(path, "SNAP"), frozen);
  EXPECT_EQ(ReadBack(path, "EMPTY"), std::string(2, '\0'));  // the format's smallest file
}

TEST_F(T64, DeletingASlotWhoseDataClaimsTheHeaderKeepsTheDirectory) {
  std::string archive =
      HandMadeArchive("C64S tape file", {{"A", Program(1, 300, 1)}, {"B", Program(2, 300, 2)}}, 4);
  t64::Put32(reinterpret_cast<std::uint8_t*>(archive.data()) + t64::SlotPosition(0) + 8, 0);
  WriteBytes(path, archive);
  ASSERT_TRUE(DeleteFromT64(Entry("A"), path));
  auto dir = ReadT64Directory(path);
  ASSERT_EQ(dir->Entries.Count(), 1u);
  EXPECT_EQ(ReadBack(path, "B"), Program(2, 300, 2));
}

TEST_F(T64, FailuresLeaveTheArchiveAsItWas) {
  ASSERT_TRUE(CreateT64(path));
  ASSERT_TRUE(Add(path, "GAME", Program(0x0801, 3000, 1)));
  const std::string before = ReadBytes(path);
  auto game = Find(path, "GAME");

  // Missing archive.
  const std::string missing = temp.Path("NONE.T64");
  EXPECT_EQ(ReadT64Directory(missing), nullptr);
  EXPECT_EQ(GetStatus(), status::Ok);
  EXPECT_EQ(ReadT64File(*game, missing), nullptr);
  EXPECT_EQ(GetStatus(), status::CannotOpen);
  SetStatus(status::Ok);
  EXPECT_FALSE(Add(missing, "X", Program(1, 1, 1)));
  EXPECT_EQ(GetStatus(), status::WriteError);
  EXPECT_FALSE(std::filesystem::exists(missing));
  SetStatus(status::Ok);

  // A full disk while growing the directory.
  for (int i = 1; i < 30; ++i) ASSERT_TRUE(Add(path, "F" + std::to_string(i), Program(1, 9, i)));
  const std::string full = ReadBytes(path);
  {
    FileSizeLimit limit(full.size());
    EXPECT_FALSE(Add(path, "ONE MORE", Program(0x0801, 10, 2)));
  }
  EXPECT_EQ(GetStatus(), status::WriteError);
  EXPECT_EQ(ReadBytes(path), full);
  SetStatus(status::Ok);
  // A full disk while a delete writes the shorter archive: the old one stays whole.
  {
    FileSizeLimit limit(1000);
    EXPECT_FALSE(DeleteFromT64(*game, path));
  }
  EXPECT_NE(GetStatus(), status::Ok);
  EXPECT_EQ(ReadBytes(path), full);
  SetStatus(status::Ok);

  // A read-only archive.
  OpenToAll(temp.Root());
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const TDirEntry entry = *game;
  const int added = RunUnprivileged([&] {
    return AddToT64(1, FileDataFromBytes("ab").get(), Entry("NEW"), path) ? 0 : GetStatus();
  });
  EXPECT_EQ(added, status::T64ReadOnly);
  EXPECT_EQ(RunUnprivileged([&] { return DeleteFromT64(entry, path) ? 0 : GetStatus(); }),
            status::T64ReadOnly);
  EXPECT_EQ(RunUnprivileged([&] { return RenameInT64(entry, "X", path) ? 0 : GetStatus(); }),
            status::T64ReadOnly);
  EXPECT_EQ(RunUnprivileged([&] { return CheckT64(path) ? 0 : GetStatus(); }), status::T64ReadOnly);
  EXPECT_EQ(RunUnprivileged([&] { return RenameTape(path, "X") ? 0 : GetStatus(); }),
            status::T64ReadOnly);
  const auto retype = [&] { return SetT64FileType(entry, path, ftype::Usr) ? 0 : GetStatus(); };
  EXPECT_EQ(RunUnprivileged(retype), status::T64ReadOnly);
  EXPECT_EQ(RunUnprivileged([&] { return ReadT64Directory(path) ? 0 : 1; }), 0);
  EXPECT_EQ(ReadBytes(path), full);
}

}  // namespace
