// Whole disks between a virtual drive and memory through the drive's DOS, and what happens
// to blocks that fail to read: the user's answer (skip, retry, abort) decides, and a skipped
// block keeps its error code into an image written with error bytes.
#include <gtest/gtest.h>

#include "platform/Status.h"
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
  WriteFile(list.get(), TDirEntry{.Blocks = 3, .Name = "FILE", .FileType = ftype::Prg},
            ImageMedium(path));
  EXPECT_EQ(GetStatus(), 0);
  if (errorBytes) WriteBytes(path, ReadBytes(path) + std::string(683, '\x01'));
  return path;
}

// Block `index` (0 to 682) of 35-track image bytes.
std::string Block(const std::string& image, int index) {
  return image.substr(static_cast<std::size_t>(index) * 256, 256);
}

// Whether the BAM of 35-track image bytes marks block (t, s) as free.
bool FreeInBam(std::string image, int t, int s) {
  return (BlockAt(image, 18, 0)[4 * t + 1 + s / 8] >> (s % 8)) & 1;
}

class WholeDisk : public ::testing::TestWithParam<int> {};

// Drive 8 holds a disk with one file and non-zero bytes in every free block (track 18's
// included); drive 9 holds a disk whose every block but its BAM differs from all of those.
// The disk read from drive 8 in the copy mode, then written to drive 9 in the same mode,
// must carry exactly the blocks the mode takes; the target keeps its own everywhere else.
TEST_P(WholeDisk, DriveToMemoryAndBackGivesIdenticalBlocks) {
  const int mode = GetParam();
  if (mode == copymode::AllBlocks) SKIP_WHEN_SANITIZED();  // 683 blocks each way
  TempDir dir;
  const int blocks = geometry::Blocks1541(35);
  std::string source = ReadBytes(DiskWithFile(dir, "source.d64", false));
  std::string target = EmptyImageBytes(0, "TARGET", "TG");
  std::vector<bool> wanted(static_cast<std::size_t>(blocks));
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      const int i = geometry::BlockIndex1541(t, s);
      const bool free = FreeInBam(source, t, s);
      for (int j = 0; j < 256; ++j) {
        if (free) BlockAt(source, t, s)[j] = static_cast<std::uint8_t>((i + j) & 0x7F);
        if (!(t == 18 && s == 0)) BlockAt(target, t, s)[j] = static_cast<std::uint8_t>(0x80 | ((i * 3 + j) & 0x7F));
      }
      wanted[static_cast<std::size_t>(i)] = mode == copymode::AllBlocks ||
                                            (mode == copymode::UsedAndDirectory && t == 18) || !free;
    }
  }
  WriteBytes(dir.Path("source.d64"), source);
  WriteBytes(dir.Path("target.d64"), target);
  DriveRig rig({{8, sim::dos::Model::D1541, dir.Path("source.d64")},
                {9, sim::dos::Model::D1541, dir.Path("target.d64")}});

  TBlockList disk = ReadDisk(8, kDos, mode);
  ASSERT_NE(disk, nullptr) << int{GetStatus()};
  ASSERT_EQ(ChainLength(disk.get()), static_cast<std::size_t>(blocks));
  const std::string read = DiskBytes(disk.get());
  int taken = 0;
  for (int i = 0; i < blocks; ++i) {
    const bool w = wanted[static_cast<std::size_t>(i)];
    taken += w;
    EXPECT_EQ(Block(read, i), w ? Block(source, i) : std::string(256, '\0')) << "read, block " << i;
  }
  // The modes differ: all blocks; the file, directory and BAM; those and all of track 18.
  EXPECT_EQ(taken, mode == copymode::AllBlocks ? blocks : mode == copymode::UsedBlocks ? 5 : 22);

  ASSERT_TRUE(WriteDisk(9, kDos, mode, disk.get())) << int{GetStatus()};
  const std::string written = ReadBytes(rig.paths[1]);
  ASSERT_EQ(written.size(), source.size());
  for (int i = 0; i < blocks; ++i) {
    EXPECT_EQ(Block(written, i), wanted[static_cast<std::size_t>(i)] ? Block(source, i) : Block(target, i))
        << "written, block " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(CopyModes, WholeDisk,
                         ::testing::Values(copymode::AllBlocks, copymode::UsedBlocks,
                                           copymode::UsedAndDirectory),
                         [](const auto& param) { return "mode" + std::to_string(param.param); });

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
  auto listing = ReadDirectory(ImageMedium(dir.Path("bad.d64")));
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
