/*
 * Exercises the PC-folder side of the program. It covers writing files as P00 containers or plain
 * host files with names chosen to avoid clashes, listing folders under C64 names, and reading
 * files back into block chains. It also covers renaming and deleting, and writes that fail on a
 * read-only folder or a size limit. Each test gets a fresh temp folder, passed to the functions as
 * a path with a trailing slash, and starts with the status at Ok. Results are checked both through
 * the functions' return values and status and through the host files actually present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Status.h"
#include "formats/FileData.h"
#include "formats/P00Header.h"
#include "formats/PcFiles.h"
#include "model/FileType.h"
#include "support/FileSizeLimit.h"
#include "support/Images.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace {

TDirEntry Entry(const std::string& name, std::uint16_t type) {
  return TDirEntry{.Name = name, .FileType = type};
}

// The names are sorted, so comparisons do not depend on the order directory_iterator yields them.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A CVT file: 254-byte blocks, the signature at byte 30 of the first.
std::string CvtBytes() {
  // Three 254-byte blocks of 0x11 bytes, with the signature placed at byte 30.
  std::string bytes(254 * 3, '\x11');
  const std::string signature = "PRG formatted GEOS file V1.0";
  bytes.replace(30, signature.size(), signature);
  return bytes;
}

class PcFiles : public ::testing::Test {
 protected:
  void SetUp() override { SetStatus(status::Ok); }
  // Wraps the bytes in a block list and picks the container writer or the plain writer. When
  // `written` is given, it receives the host name chosen.
  bool Write(const std::string& name, std::uint16_t type, const std::string& bytes, bool container,
             std::string* written = nullptr) {
    TBlockList data = FileDataFromBytes(bytes);
    return container ? WriteContainer(dir, Entry(name, type), data.get(), written)
                     : WritePlainFile(dir, Entry(name, type), data.get(), written);
  }
  // Returns nullptr when no listed entry has the name.
  std::unique_ptr<TDirEntry> Listed(const std::string& name) {
    auto listing = ReadPCDirectory(dir);
    for (const auto& e : listing->Entries) {
      if (e->Name == name) return e->Copy();
    }
    return nullptr;
  }
  std::string ReadBack(const TDirEntry& entry) {
    TBlockList data = ReadPCFile(dir, entry);
    // A failed read yields a marker string, so the EXPECT shows a mismatch instead of crashing on
    // a null list.
    return data ? BytesFromDataList(data.get()) : "<unreadable>";
  }
  TempDir temp;
  std::string dir = temp.Root() + "/";
};

// Both C64 names map to the host base MY_GAME2, so the second container gets .P01. The third
// reuses the first one's C64 name and is refused with FileExists.
TEST_F(PcFiles, ContainersOfOneBaseTakeTheNextNumberAndDuplicatesAreRefused) {
  EXPECT_TRUE(Write("MY GAME-2", ftype::Prg, "\x01\x08one", true));
  EXPECT_TRUE(Write("MY GAME 2", ftype::Prg, "\x01\x08two", true));
  EXPECT_FALSE(Write("MY GAME-2", ftype::Prg, "\x01\x08three", true));
  EXPECT_EQ(GetStatus(), status::FileExists);
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"MY_GAME2.P00", "MY_GAME2.P01"}));
  const std::string stored = ReadBytes(dir + "MY_GAME2.P01");
  // The 26-byte P00 header holds the C64 name, and the file data follows it unchanged.
  EXPECT_EQ(stored.substr(0, 26), p00::BuildHeader("MY GAME 2", 0));
  EXPECT_EQ(stored.substr(26), "\x01\x08two");

  auto second = Listed("MY GAME 2");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->FileType, ftype::Prg);
  EXPECT_EQ(ReadBack(*second), "\x01\x08two");
}

TEST_F(PcFiles, PlainNamesCountUpWhenTaken) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::string written;
    ASSERT_TRUE(Write("NAME", ftype::Seq, "text", false, &written));
    names.push_back(written);
  }
  // Once the type extension is taken, further copies number the extension from 000.
  EXPECT_EQ(names, (std::vector<std::string>{"NAME.SEQ", "NAME.000", "NAME.001"}));
  // GEOS files in CVT form are plain .GEO files even when a container was asked for.
  std::string geo;
  ASSERT_TRUE(Write("NAME", ftype::Usr, CvtBytes(), true, &geo));
  EXPECT_EQ(geo, "NAME.GEO");
  EXPECT_EQ(ReadBytes(dir + geo), CvtBytes());
}

TEST_F(PcFiles, ConstructedNamesAreFoundInEitherCase) {
  // Host names in lower case must still be found as the names the writer would build.
  WriteBytes(dir + "game.p00", p00::BuildHeader("GAME", 0) + "abc");
  WriteBytes(dir + "name.seq", "x");
  auto game = Listed("GAME");
  ASSERT_TRUE(game);
  EXPECT_EQ(ReadBack(*game), "abc");
  EXPECT_FALSE(Write("GAME", ftype::Prg, "again", true));  // the lower-case one holds it
  EXPECT_EQ(GetStatus(), status::FileExists);
  std::string written;
  ASSERT_TRUE(Write("NAME", ftype::Seq, "y", false, &written));
  // The lower-case name.seq already holds NAME.SEQ, so the plain write moves on to NAME.000.
  EXPECT_EQ(written, "NAME.000");
}

TEST_F(PcFiles, ListingShowsContainersUnderTheirC64Names) {
  std::filesystem::create_directory(dir + "sub");
  // The header is not valid, so this one is listed as a plain DOS file under its host name.
  WriteBytes(dir + "GAME.P00", "not a container at all");
  WriteBytes(dir + "DATA.R00", p00::BuildHeader("RELFILE", 64) + std::string(300, 'r'));
  WriteBytes(dir + "DISK.D64", "");
  WriteBytes(dir + "tape.t64", "");
  WriteBytes(dir + "grüße.prg", std::string(254, 'g'));
  auto listing = ReadPCDirectory(dir);
  std::vector<std::string> shown;
  for (const auto& e : listing->Entries) {
    shown.push_back(e->Name + " " + TypeName(e->FileType, true) + " " + std::to_string(e->Blocks));
  }
  // The expected list has ".." first, then folders, and leaves out the empty .D64 and .T64 files.
  // The REL container shows its stored name with 2 blocks, and the 254-byte file shows 1.
  EXPECT_EQ(shown, (std::vector<std::string>{".. DIR 0", "sub DIR 0", "GAME.P00 DOS 1",
                                             "RELFILE REL 2", "grüße.prg DOS 1"}));
  // Extra[2] carries the 64 that was given to BuildHeader for the REL file.
  EXPECT_EQ(Listed("RELFILE")->Extra[2], 64);

  auto root = ReadPCDirectory("/");
  EXPECT_EQ(root->Entries.At(0).Name, "(-/-)");
  EXPECT_EQ(root->Entries.At(1).Name, "(-~-)");
  // The listing of a folder that does not exist still offers a way out.
  auto gone = ReadPCDirectory(dir + "no/such/place/");
  ASSERT_EQ(gone->Entries.Count(), 2u);  // only the way out
  EXPECT_EQ(gone->Entries.At(0).FileType, ftype::PcDrive);
}

TEST_F(PcFiles, AFileOfWholeNodesEndsWithAnEmptyNode) {
  // 508 bytes fill exactly two 254-byte nodes, so the chain gets a third node with Count 0.
  WriteBytes(dir + "TWO.PRG", std::string(508, 'x'));
  TBlockList data = ReadPCFile(dir, Entry("TWO.PRG", ftype::PcFile));
  ASSERT_TRUE(data);
  EXPECT_EQ(ChainLength(data.get()), 3u);
  EXPECT_EQ(data->Next->Next->Count, 0);
  EXPECT_EQ(ReadPCFile(dir, Entry("MISSING.PRG", ftype::PcFile)), nullptr);
  EXPECT_EQ(GetStatus(), status::CannotOpen);
}

TEST_F(PcFiles, RenamingContainersAndPlainFiles) {
  ASSERT_TRUE(Write("GAME", ftype::Prg, "data1", true));
  // Same base name: the container keeps its host name and gets the new C64 name inside.
  ASSERT_TRUE(RenamePCFile(dir, Entry("GAME", ftype::Prg), "GAME!"));
  EXPECT_EQ(p00::StoredName(ReadBytes(dir + "GAME.P00")), "GAME!");
  // Another base: the host file follows.
  ASSERT_TRUE(RenamePCFile(dir, Entry("GAME!", ftype::Prg), "OTHER"));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"OTHER.P00"});
  EXPECT_EQ(ReadBack(*Listed("OTHER")), "data1");

  WriteBytes(dir + "a.txt", "a");
  WriteBytes(dir + "b.txt", "b");
  // Renaming onto a host name already in use is refused rather than overwriting it.
  EXPECT_FALSE(RenamePCFile(dir, Entry("a.txt", ftype::PcFile), "b.txt"));
  EXPECT_EQ(GetStatus(), status::FileExists);
  SetStatus(status::Ok);
  // A typed name cannot move the file out of its folder.
  for (const char* bad : {"../a.txt", "x/y", "..", ""}) {
    EXPECT_FALSE(RenamePCFile(dir, Entry("a.txt", ftype::PcFile), bad)) << bad;
    SetStatus(status::Ok);
  }
  ASSERT_TRUE(RenamePCFile(dir, Entry("a.txt", ftype::PcFile), "c.txt"));
  EXPECT_EQ(ReadBytes(dir + "c.txt"), "a");
}

TEST_F(PcFiles, Deleting) {
  ASSERT_TRUE(Write("GAME", ftype::Seq, "x", true));
  WriteBytes(dir + "plain.prg", "p");
  std::filesystem::create_directory(dir + "sub");
  // The container is named by its C64 name, the plain file and the folder by their host names.
  EXPECT_TRUE(DeletePCFile(dir, Entry("GAME", ftype::Seq)));
  EXPECT_TRUE(DeletePCFile(dir, Entry("plain.prg", ftype::PcFile)));
  EXPECT_TRUE(DeletePCFile(dir, Entry("sub", ftype::PcDirectory)));
  EXPECT_TRUE(FilesIn(dir).empty());

  // The ".." entry is refused with its own status.
  EXPECT_FALSE(DeletePCFile(dir, Entry("..", ftype::PcDirectory)));
  EXPECT_EQ(GetStatus(), status::DeleteParent);
  SetStatus(status::Ok);
  // A container that is not there is a failure, not a quiet success.
  EXPECT_FALSE(DeletePCFile(dir, Entry("GAME", ftype::Seq)));
  EXPECT_EQ(GetStatus(), status::DeleteFailed);
}

TEST_F(PcFiles, ReadOnlyFolderRefusesWritesAndDeletes) {
  WriteBytes(dir + "keep.prg", "k");
  OpenToAll(temp.Root());
  // Others may list and enter the folder but not create or remove files, so the unprivileged
  // child's writes and deletes must fail.
  std::filesystem::permissions(temp.Root(), std::filesystem::perms::owner_all |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
  // RunUnprivileged hands back the lambda's value: 0 on success, otherwise the status the call
  // left.
  EXPECT_EQ(RunUnprivileged([&] { return Write("NEW", ftype::Prg, "n", true) ? 0 : GetStatus(); }),
            status::WriteError);
  EXPECT_EQ(RunUnprivileged([&] { return Write("NEW", ftype::Prg, "n", false) ? 0 : GetStatus(); }),
            status::WriteError);
  EXPECT_EQ(RunUnprivileged([&] {
              return DeletePCFile(dir, Entry("keep.prg", ftype::PcFile)) ? 0 : GetStatus();
            }),
            status::DeleteDenied);
  // The refused calls left the folder as it was.
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"keep.prg"});
}

TEST_F(PcFiles, FullDiskLeavesNoPartialFile) {
  WriteBytes(dir + "keep.prg", "k");
  for (bool container : {false, true}) {
    SetStatus(status::Ok);
    std::string written = "untouched";
    {
      // The size limit applies only inside this scope, so the 20000-byte write fails, while the
      // checks that follow run without it.
      FileSizeLimit limit(4096);
      EXPECT_FALSE(Write("BIG", ftype::Prg, std::string(20000, 'b'), container, &written))
          << container;
    }
    EXPECT_EQ(GetStatus(), status::WriteError) << container;
    // The out name stays untouched on failure, and no partial file remains beside keep.prg.
    EXPECT_EQ(written, "untouched") << container;
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"keep.prg"}) << container;
  }
}

}  // namespace
