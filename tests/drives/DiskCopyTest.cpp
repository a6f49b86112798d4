// Whole disks between a virtual drive and memory through the drive's DOS, and what happens
// to blocks that fail to read: the user's answer (skip, retry, abort) decides, and a skipped
// block keeps its error code into an image written with error bytes.
#include <gtest/gtest.h>

#include "bus/Status.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/WholeImage.h"
#include "DriveRig.h"
#include "media/Geometry.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/Images.h"

namespace {

constexpr std::uint16_t kDos = 1;

std::string DiskBytes(const TBlockBuf* disk) {
  std::string bytes;
  for (const TBlockBuf* b = disk; b != nullptr; b = b->Next.get()) {
    bytes.append(reinterpret_cast<const char*>(b->Data.data()), 256);
  }
  return bytes;
}

// A formatted disk holding one three-block file, with the error-byte area when asked.
std::string DiskWithFile(const TempDir& dir, const std::string& name, bool errorBytes) {
  const std::string path = dir.Path(name);
  WriteBytes(path, EmptyImageBytes(0, "COPY ME", "CM"));
  std::string data(700, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  TBlockList list = DataListFromBytes(data);
  WriteFile(list.get(), TDirEntry(3, "FILE", ftype::Prg, 0, 0, 0, nullptr, 0, 0, 0), 0, 0, path);
  EXPECT_EQ(GetStatus(), 0);
  if (errorBytes) WriteBytes(path, ReadBytes(path) + std::string(683, '\x01'));
  return path;
}

TEST(DiskCopy, WholeDiskDriveToMemoryAndBackGivesIdenticalBlocks) {
  SKIP_WHEN_SANITIZED();
  TempDir dir;
  const std::string source = DiskWithFile(dir, "source.d64", false);
  DriveRig rig({{8, sim::dos::Model::D1541, source}, {9, sim::dos::Model::D1541, ""}});
  TBlockList disk = ReadDisk(8, kDos, copymode::AllBlocks);
  ASSERT_NE(disk, nullptr) << int{GetStatus()};
  EXPECT_EQ(ChainLength(disk.get()), 683u);
  EXPECT_EQ(DiskBytes(disk.get()), ReadBytes(source));

  // Into the drive with only the used blocks: the target's other blocks keep what they had,
  // so compare the blocks the source's BAM uses.
  ASSERT_TRUE(WriteDisk(9, kDos, copymode::UsedBlocks, disk.get())) << int{GetStatus()};
  std::string target = ReadBytes(rig.paths[1]);
  std::string want = ReadBytes(source);
  auto dirBlock = [](std::string& image, int s) { return std::string(reinterpret_cast<char*>(BlockAt(image, 18, s)), 256); };
  EXPECT_EQ(dirBlock(target, 0), dirBlock(want, 0));
  EXPECT_EQ(dirBlock(target, 1), dirBlock(want, 1));
  // The file reads back identical from the target image.
  TBlockList copied = ReadDisk(9, kDos, copymode::UsedBlocks);
  ASSERT_NE(copied, nullptr);
  TBlockList original = ReadDisk(8, kDos, copymode::UsedBlocks);
  EXPECT_EQ(DiskBytes(copied.get()), DiskBytes(original.get()));
}

struct ErrorCase {
  const char* what;
  std::vector<int> answers;
  std::size_t questions;
  bool result;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrors, ReachTheQuestionAndFollowTheAnswer) {
  TempDir dir;
  std::string bytes = ReadBytes(DiskWithFile(dir, "bad.d64", true));
  // The file's second block cannot be read: data checksum (error byte 5, DOS error 23).
  auto listing = ReadDirectory(0, 0, dir.Path("bad.d64"));
  ASSERT_TRUE(listing);
  const TDirEntry& file = listing->Entries.At(0);
  const std::uint8_t* first = BlockAt(bytes, file.Track, file.Sector);
  const int badTrack = first[0], badSector = first[1];
  const int bad = geometry::BlockIndex1541(badTrack, badSector);
  bytes[static_cast<std::size_t>(geometry::Blocks1541(35) * 256 + bad)] = 5;
  WriteBytes(dir.Path("bad.d64"), bytes);
  DriveRig rig({{8, sim::dos::Model::D1541, dir.Path("bad.d64")}});
  ScriptedUI ui;
  ui.answers = GetParam().answers;
  UseUI use(ui);

  TBlockList disk = ReadDisk(8, kDos, copymode::UsedBlocks);
  ASSERT_EQ(ui.asked.size(), GetParam().questions);
  ReadErrorDetail detail;
  ASSERT_TRUE(ReadErrorDetail::Decode(ui.asked[0], detail));
  EXPECT_EQ(detail.track, badTrack);
  EXPECT_EQ(detail.sector, badSector);
  EXPECT_EQ(detail.status, 5);
  EXPECT_EQ(detail.message.substr(0, 14), "23,READ ERROR,") << detail.message;
  if (!GetParam().result) {
    EXPECT_EQ(disk, nullptr);
    EXPECT_EQ(GetStatus(), 5);
    return;
  }
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(GetStatus(), 0);
  ASSERT_TRUE(WriteImage(dir.Path("out.d64"), disk.get(), true));
  const std::string out = ReadBytes(dir.Path("out.d64"));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(geometry::kD64Size35Errors));
  for (int i = 0; i < geometry::Blocks1541(35); ++i) {
    EXPECT_EQ(out[static_cast<std::size_t>(geometry::Blocks1541(35) * 256 + i)], i == bad ? 5 : 1) << i;
  }
  // Every other block arrived as it is on the disk (free ones as zeros).
  const std::string original = ReadBytes(dir.Path("bad.d64"));
  for (int t : {17, 18}) {
    EXPECT_EQ(out.substr(static_cast<std::size_t>(geometry::BlockIndex1541(t, 0)) * 256, 256),
              original.substr(static_cast<std::size_t>(geometry::BlockIndex1541(t, 0)) * 256, 256));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadErrors,
    ::testing::Values(ErrorCase{"skip", {readerror::Skip}, 1, true},
                      ErrorCase{"retry then skip", {readerror::Retry, readerror::Retry, readerror::Skip}, 3, true},
                      ErrorCase{"abort", {readerror::Abort}, 1, false},
                      ErrorCase{"nobody to ask", {}, 1, false}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });

TEST(DosErrorToBlockStatus, Table) {
  const std::pair<int, int> table[] = {{0, 1},   {20, 2},  {21, 3},  {22, 4}, {23, 5},
                                       {24, 16}, {25, 7},  {26, 8},  {27, 9}, {28, 10},
                                       {29, 11}, {74, 15}, {62, 0},  {1, 0}};
  for (auto [dos, block] : table) EXPECT_EQ(DosErrorToBlockStatus(dos), block) << dos;
}

}  // namespace
