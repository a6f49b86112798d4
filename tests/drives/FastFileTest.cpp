// Speed 3 on a virtual 1541: the file reader routine sends a file's raw blocks and the PC
// puts them in chain order, the same bytes the drive's DOS reads; chains that loop, leave the
// disk or meet a block that is not there end with a status instead of a hang. Scratching and
// validating through the track reader leave the disk as the block-level forms (Speed 2) do.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "DriveRig.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "model/BlockList.h"
#include "platform/Status.h"
#include "support/Corpus.h"
#include "support/Images.h"

namespace {

using Chain = std::vector<std::pair<int, int>>;

struct FileCase {
  const char* name;
  Chain chain;
  int lastBytes = 254;          // data bytes in the last block
  std::pair<int, int> end{};    // else the last block links here
};

// A disk whose files lie on exactly the given chains; the directory holds them in 18/1 in
// the order given. The data bytes name the block they lie in.
std::string DiskWithChains(const std::vector<FileCase>& files) {
  std::string image = EmptyImageBytes();
  std::uint8_t* dir = BlockAt(image, 18, 1);
  for (std::size_t f = 0; f < files.size(); ++f) {
    const Chain& chain = files[f].chain;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      std::uint8_t* b = BlockAt(image, chain[i].first, chain[i].second);
      for (std::size_t k = 2; k < 256; ++k) b[k] = static_cast<std::uint8_t>(k * 7 + i * 13 + f);
      if (i + 1 < chain.size()) {
        b[0] = static_cast<std::uint8_t>(chain[i + 1].first);
        b[1] = static_cast<std::uint8_t>(chain[i + 1].second);
      } else {
        const bool linked = files[f].end.first != 0;
        b[0] = static_cast<std::uint8_t>(files[f].end.first);
        b[1] = static_cast<std::uint8_t>(linked ? files[f].end.second : files[f].lastBytes + 1);
      }
    }
    std::uint8_t* e = dir + 32 * f;
    e[2] = 0x82;
    e[3] = static_cast<std::uint8_t>(chain[0].first);
    e[4] = static_cast<std::uint8_t>(chain[0].second);
    std::fill(e + 5, e + 21, 0xA0);
    const std::string name = files[f].name;
    std::copy(name.begin(), name.end(), e + 5);
    e[0x1E] = static_cast<std::uint8_t>(chain.size());
  }
  return image;
}

// Blocks at interleave 10 from (track, sector) on, as the DOS lays a file out.
Chain Interleaved(int track, int sector, int count) {
  Chain chain;
  while (static_cast<int>(chain.size()) < count) {
    chain.emplace_back(track, sector);
    const int n = geometry::Sectors1541(track);
    sector = (sector + 10) % n;
    if (static_cast<int>(chain.size()) % n == 0) {
      --track;
      sector = 0;
    }
  }
  return chain;
}

// The loops walk the chain in the drive (per track and over tracks) and one leaves the disk.
const std::vector<FileCase> kGood = {
    {"ONE", {{17, 0}}, 1},
    {"TWO", {{17, 10}, {17, 20}}, 100},
    {"HUNDRED", Interleaved(16, 0, 100), 37},
    // Backwards over the directory track: 19, 18, 17.
    {"BACKWARDS", {{19, 3}, {19, 13}, {18, 10}, {18, 15}, {17, 7}, {17, 17}, {17, 1}}, 200},
};

TEST(FastFileRead, FilesReadAtSpeed3AsTheDosReadsThem) {
  SKIP_WHEN_SANITIZED();
  TempDir files;
  const std::string image = files.Path("chains.d64");
  WriteBytes(image, DiskWithChains(kGood));
  DriveRig rig({RigDrive{8, sim::dos::Model::D1541, image}});
  auto dir = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(dir);
  ASSERT_EQ(dir->Entries.Count(), kGood.size());
  for (const auto& e : dir->Entries) {
    const std::string dos = BytesFromDataList(ReadFile(*e, DriveMedium(8, 1)).get());
    ASSERT_EQ(GetStatus(), 0) << e->Name;
    ASSERT_FALSE(dos.empty()) << e->Name;
    TBlockList fast = ReadFile(*e, DriveMedium(8, 3));
    ASSERT_EQ(GetStatus(), 0) << e->Name;
    EXPECT_EQ(BytesFromDataList(fast.get()), dos) << e->Name;
  }
}

// Chains the drive cannot finish: each read ends with 107 and nothing, and the drive is back
// in its DOS for the next one.
const std::vector<FileCase> kBad = {
    {"LOOP", {{17, 0}, {17, 10}}, 0, {17, 0}},
    {"ROUND", {{16, 0}, {15, 0}}, 0, {16, 0}},
    {"OFF SECTOR", {{17, 5}}, 0, {17, 21}},
    {"OFF TRACK", {{17, 6}}, 0, {41, 0}},
    {"PAST 35", {{17, 9}}, 0, {36, 0}},
    {"NO HEADER", {{17, 8}, {17, 18}}, 10},
};

TEST(FastFileRead, ChainsThatCannotBeFollowedEndWithAStatus) {
  TempDir files;
  const std::string image = files.Path("bad.d64");
  std::string bytes = DiskWithChains(kBad);
  std::string errors(static_cast<std::size_t>(geometry::Blocks1541(35)), '\x01');
  errors[static_cast<std::size_t>(geometry::BlockIndex1541(17, 18))] = 2;  // no header
  WriteBytes(image, bytes + errors);
  DriveRig rig({RigDrive{8, sim::dos::Model::D1541, image}});
  auto dir = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(dir);
  ASSERT_EQ(dir->Entries.Count(), kBad.size());
  for (const auto& e : dir->Entries) {
    const double before = rig.machine->MachineSeconds();
    EXPECT_EQ(ReadFile(*e, DriveMedium(8, 3)), nullptr) << e->Name;
    EXPECT_EQ(GetStatus(), status::BadBlock) << e->Name;
    EXPECT_LT(rig.machine->MachineSeconds() - before, 5.0) << e->Name;
    SetStatus(0);
  }
  // The drive's DOS answers again.
  EXPECT_TRUE(ReadDirectory(DriveMedium(8, 1)));
  EXPECT_EQ(GetStatus(), 0);
}

// The image after `work` ran on a drive holding `bytes`.
std::string AfterOnDrive(const std::string& bytes, const std::function<void()>& work) {
  TempDir dir;
  const std::string path = dir.Path("disk.d64");
  WriteBytes(path, bytes);
  {
    DriveRig rig({RigDrive{8, sim::dos::Model::D1541, path}});
    work();
  }
  return ReadBytes(path);
}

// Scratches the named files one after the other at `speed`.
std::string AfterScratching(const std::string& bytes, const std::vector<std::string>& names,
                            std::uint16_t speed) {
  return AfterOnDrive(bytes, [&] {
    for (const std::string& name : names) {
      auto dir = ReadDirectory(DriveMedium(8, speed));
      ASSERT_TRUE(dir);
      const TDirEntry* entry = nullptr;
      for (const auto& e : dir->Entries) {
        if (e->Name == name) entry = e.get();
      }
      ASSERT_NE(entry, nullptr) << name;
      DeleteFile(*entry, DriveMedium(8, speed));
      ASSERT_EQ(GetStatus(), 0) << name;
    }
  });
}

// A GEOS disk: a VLIR file (a font: index block and records) and a sequential GEOS file.
TEST(FastScratch, LeavesTheDiskAsTheBlockScratchDoes) {
  SKIP_WITHOUT_CORPUS();
  SKIP_WHEN_SANITIZED();
  const std::string disk = ReadBytes(CorpusPath("d64/geos64-apps.d64"));
  const std::vector<std::string> names = {"Commodore", "calculator"};
  const std::string blocks = AfterScratching(disk, names, 2);
  ASSERT_NE(blocks, disk);
  EXPECT_EQ(AfterScratching(disk, names, 3), blocks);
}

TEST(FastScratch, AChainThroughAFreeBlockWritesNothing) {
  // TWO's second block is free in the BAM: another file's scratch freed it, or a loop.
  std::string disk = DiskWithChains({{"TWO", {{17, 10}, {17, 20}}, 100}});
  std::uint8_t* bam = BlockAt(disk, 18, 0);
  bam[4 * 17] = static_cast<std::uint8_t>(bam[4 * 17] - 1);
  bam[4 * 17 + 1 + 10 / 8] = static_cast<std::uint8_t>(bam[4 * 17 + 1 + 10 / 8] & ~(1 << (10 % 8)));
  const std::string after = AfterOnDrive(disk, [] {
    auto dir = ReadDirectory(DriveMedium(8, 3));
    ASSERT_TRUE(dir);
    ASSERT_EQ(dir->Entries.Count(), 1u);
    ScratchFast(dir->Entries.At(0), DriveMedium(8, 3));
    EXPECT_EQ(GetStatus(), 0);
  });
  EXPECT_EQ(after, disk);
}

// A disk that needs repairs: a BAM that calls every block free, an entry with a wrong
// block count, an unclosed file.
TEST(FastValidate, RepairsTheDiskAsTheBlockValidationDoes) {
  SKIP_WHEN_SANITIZED();
  std::string disk = DiskWithChains(kGood);
  std::uint8_t* dir = BlockAt(disk, 18, 1);
  dir[0x1E] = 99;
  dir[32 + 2] &= 0x7F;
  auto validate = [](std::uint16_t speed) {
    return [speed] {
      std::vector<ValidationReport> reports;
      EXPECT_TRUE(ValidateDisk(8, speed, reports));
      EXPECT_EQ(GetStatus(), 0);
    };
  };
  const std::string blocks = AfterOnDrive(disk, validate(2));
  ASSERT_NE(blocks, disk);
  EXPECT_EQ(AfterOnDrive(disk, validate(3)), blocks);
}

}  // namespace
