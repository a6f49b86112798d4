// Files on a virtual drive, through its DOS and through our block routine in the drive
// (access methods 1 and 2): a cc1541-made disk reads through the bus exactly as it reads
// from the image file, files written through the bus land in the image intact, and the
// block-level edits (scratch, retype, disk name) reach the disk.
#include <gtest/gtest.h>

#include "platform/Status.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "DriveRig.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/Images.h"
#include "support/Run.h"

namespace {


std::string Pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) % 251);
  return bytes;
}

const TDirEntry* Find(const TDirectory& dir, const std::string& name) {
  for (const auto& e : dir.Entries) {
    if (e->Name == name) return e.get();
  }
  return nullptr;
}

class DriveFiles : public ::testing::TestWithParam<std::uint16_t> {
 protected:
  const std::uint16_t method = GetParam();  // the access method
  static std::string MakeImage(const TempDir& dir) {
    const std::string image = dir.Path("cc.d64");
    std::string cmd = "cc1541 -q -n \"cc disk\" -i \"c1\"";
    for (int i = 0; i < 4; ++i) {
      const std::string in = dir.Path("in" + std::to_string(i));
      WriteBytes(in, Pattern(kSizes[i], i));
      cmd += " -f f" + std::to_string(i) + " -w " + in;
    }
    EXPECT_EQ(RunCommand(cmd + " " + image).exitCode, 0);
    return image;
  }
  void SetUp() override {
    if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
    image = MakeImage(files);
    rig = std::make_unique<DriveRig>(std::vector<RigDrive>{{8, sim::dos::Model::D1541, image}});
  }
  static constexpr std::size_t kSizes[4] = {1, 254, 255, 700};
  TempDir files;
  std::string image;
  std::unique_ptr<DriveRig> rig;
};

TEST_P(DriveFiles, DirectoryAndEveryFileReadAsFromTheImage) {
  auto direct = ReadDirectory(ImageMedium(image));
  auto bus = ReadDirectory(DriveMedium(8, method));
  ASSERT_TRUE(direct && bus);
  ASSERT_EQ(GetStatus(), 0);
  EXPECT_EQ(bus->Header, direct->Header);
  EXPECT_EQ(bus->DiskId, direct->DiskId);
  EXPECT_EQ(bus->BlocksFree, direct->BlocksFree);
  ASSERT_EQ(bus->Entries.Count(), direct->Entries.Count());
  ASSERT_EQ(direct->Entries.Count(), 4u);
  for (const auto& e : direct->Entries) {
    const TDirEntry* b = Find(*bus, e->Name);
    ASSERT_NE(b, nullptr) << e->Name;
    EXPECT_EQ(b->FileType, e->FileType);
    EXPECT_EQ(b->Blocks, e->Blocks);
    const std::string want = BytesFromDataList(ReadFile(*e, ImageMedium(image)).get());
    TBlockList got = ReadFile(*b, DriveMedium(8, method));
    ASSERT_EQ(GetStatus(), 0) << e->Name;
    EXPECT_EQ(BytesFromDataList(got.get()), want) << e->Name;
  }
}

TEST_P(DriveFiles, WrittenFilesReadBackFromTheImageAndPassCc1541) {
  const std::pair<const char*, std::uint16_t> written[] = {{"NEW PRG", ftype::Prg}, {"NEW SEQ", ftype::Seq}};
  int seed = 7;
  for (auto [name, type] : written) {
    const std::string bytes = Pattern(600, seed++);
    TBlockList data = DataListFromBytes(bytes);
    TDirEntry entry{.Blocks = 3, .Name = name, .FileType = type};
    WriteFile(data.get(), entry, DriveMedium(8, method));
    ASSERT_EQ(GetStatus(), 0) << name;
  }
  // Writing the same name again is refused by the drive and reported.
  TBlockList again = DataListFromBytes("x");
  WriteFile(again.get(), TDirEntry{.Blocks = 1, .Name = "NEW PRG", .FileType = ftype::Prg},
            DriveMedium(8, method));
  EXPECT_EQ(GetStatus(), status::FileExists);
  SetStatus(0);

  auto dir = ReadDirectory(ImageMedium(image));
  ASSERT_TRUE(dir);
  seed = 7;
  for (auto [name, type] : written) {
    const TDirEntry* e = Find(*dir, name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->FileType, type);
    EXPECT_EQ(BytesFromDataList(ReadFile(*e, ImageMedium(image)).get()), Pattern(600, seed++))
        << name;
  }
  RunResult check = RunCommand("cc1541 -q -V " + image);
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_P(DriveFiles, ScratchRetypeAndRenameDiskThroughBlockCommands) {
  auto dir = ReadDirectory(DriveMedium(8, method));
  ASSERT_TRUE(dir);
  DeleteFile(*Find(*dir, "F3"), DriveMedium(8, method));
  ASSERT_EQ(GetStatus(), 0);
  SetFileType(*Find(*dir, "F1"), DriveMedium(8, method), ftype::Usr, 0);
  ASSERT_EQ(GetStatus(), 0);
  ASSERT_TRUE(RenameDisk(DriveMedium(8, method), "renamed"));

  auto after = ReadDirectory(ImageMedium(image));
  ASSERT_TRUE(after);
  EXPECT_EQ(Find(*after, "F3"), nullptr);
  ASSERT_NE(Find(*after, "F1"), nullptr);
  EXPECT_EQ(Find(*after, "F1")->FileType, ftype::Usr);
  EXPECT_EQ(after->Header, "RENAMED");
  EXPECT_EQ(after->BlocksFree, dir->BlocksFree + 3);  // F3's 700 bytes took three blocks
  RunResult check = RunCommand("cc1541 -q -V " + image);
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_P(DriveFiles, MissingFileAndAbortedWriteAreReported) {
  if (method != 1) GTEST_SKIP() << "what the drive's DOS reports for files";
  TDirEntry missing{.Blocks = 1, .Name = "NOT THERE", .FileType = ftype::Prg};
  EXPECT_EQ(ReadFile(missing, DriveMedium(8, method)), nullptr);
  EXPECT_EQ(GetStatus(), status::CannotOpen);  // the drive said 62, FILE NOT FOUND

  ScriptedUI ui;
  ui.escAfterPolls = 1;
  UseUI use(ui);
  TBlockList data = DataListFromBytes(Pattern(254 * 4, 3));
  WriteFile(data.get(), TDirEntry{.Blocks = 4, .Name = "PARTIAL", .FileType = ftype::Prg},
            DriveMedium(8, method));
  EXPECT_EQ(GetStatus(), status::Aborted);
  SetStatus(0);
  auto dir = ReadDirectory(ImageMedium(image));
  ASSERT_TRUE(dir);
  EXPECT_EQ(Find(*dir, "PARTIAL"), nullptr);  // the partial file was scratched
  EXPECT_EQ(dir->Entries.Count(), 4u);
  // ... under a notice that says so ("Delete file?", "Deleting PARTIAL"), closed afterwards.
  EXPECT_EQ(ui.notices, std::vector<std::string>{"1114/1117/1116 PARTIAL"});
  EXPECT_FALSE(ui.noticeOpen);
}

INSTANTIATE_TEST_SUITE_P(Methods, DriveFiles, ::testing::Values(std::uint16_t{1}, std::uint16_t{2}));

}  // namespace

namespace {

// A block-level scratch changes the BAM on the disk behind the drive's DOS; a file the DOS
// writes afterwards must not bring the scratched blocks back as used.
TEST_P(DriveFiles, DosWriteAfterBlockScratchKeepsTheFreedBlocks) {
  auto dir = ReadDirectory(DriveMedium(8, method));
  ASSERT_TRUE(dir);
  DeleteFile(*Find(*dir, "F3"), DriveMedium(8, method));
  ASSERT_EQ(GetStatus(), 0);
  TBlockList data = DataListFromBytes("one block");
  WriteFile(data.get(), TDirEntry{.Blocks = 1, .Name = "AFTER", .FileType = ftype::Prg},
            DriveMedium(8, method));
  ASSERT_EQ(GetStatus(), 0);
  auto after = ReadDirectory(ImageMedium(image));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->BlocksFree, dir->BlocksFree + 3 - 1);
}

}  // namespace
