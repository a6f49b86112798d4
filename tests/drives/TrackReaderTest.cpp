// The track reader running on a virtual 1541's board: whole tracks as raw sectors, tracks
// with sectors left out, the link bytes of a track, a track with nothing on it, the check
// for a second drive; closing gives the drive back to its DOS (its "I" succeeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "cbmfs/DiskCopy.h"
#include "cbmfs/WholeImage.h"
#include "drives/DriveRig.h"
#include "media/GcrDecode.h"
#include "media/Geometry.h"
#include "media/TrackReader.h"
#include "platform/Status.h"
#include "support/Images.h"
#include "support/Run.h"

namespace {

// A 35-track disk whose blocks all differ; byte 0 and 1 of each block name another block.
std::string PatternedDisk() {
  std::string image(static_cast<std::size_t>(geometry::Blocks1541(35)) * 256, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<char>((i * 7 + i / 256 * 13) & 0xFF);
  }
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      const auto at = static_cast<std::size_t>(geometry::BlockIndex1541(t, s)) * 256;
      image[at] = static_cast<char>(36 - t);
      image[at + 1] = static_cast<char>(s * 3);
    }
  }
  return image;
}

class TrackReader : public ::testing::Test {
 protected:
  void Attach(const std::string& image, bool second = false,
              sim::dos::Model model = sim::dos::Model::D1541) {
    image_ = image;
    std::vector<RigDrive> drives{RigDrive{8, model, ""}};
    drives[0].path = dir.Path("disk.d64");
    WriteBytes(drives[0].path, image);
    if (second) drives.push_back(RigDrive{9, sim::dos::Model::D1541, ""});
    rig = std::make_unique<DriveRig>(drives);
  }
  std::string Block(int track, int sector) const {
    return image_.substr(static_cast<std::size_t>(geometry::BlockIndex1541(track, sector)) * 256, 256);
  }

  TempDir dir;
  std::string image_;
  std::unique_ptr<DriveRig> rig;
};

TEST_F(TrackReader, ReadsTracksAsTheSectorsPass) {
  Attach(PatternedDisk());
  TrackReaderSession reader;
  ASSERT_TRUE(reader.Open(8)) << int(GetStatus());
  for (int track : {18, 1, 35}) {
    ASSERT_TRUE(reader.RequestBlocks(track, {}));
    std::set<int> seen;
    for (int i = 0; i < geometry::Sectors1541(track); ++i) {
      RawSector raw;
      ASSERT_TRUE(reader.ReceiveRecord(raw));
      ASSERT_LT(raw[rawsector::kSectorAt], geometry::Sectors1541(track));
      TBlockBuf block;
      int t = 0, s = 0;
      DecodeSector(raw, block, t, s);
      EXPECT_EQ(block.Status, 1);
      EXPECT_EQ(t, track);
      EXPECT_EQ(s, raw[rawsector::kSectorAt]);
      EXPECT_EQ(std::string(block.Data.begin(), block.Data.end()), Block(track, s)) << track << "/" << s;
      seen.insert(s);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(geometry::Sectors1541(track)));
  }
  // Sectors left out are not sent.
  ASSERT_TRUE(reader.RequestBlocks(20, {0, 3, 18}));
  std::set<int> seen;
  for (int i = 0; i < 16; ++i) {
    RawSector raw;
    ASSERT_TRUE(reader.ReceiveRecord(raw));
    seen.insert(raw[rawsector::kSectorAt]);
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(seen.count(0) + seen.count(3) + seen.count(18), 0u);
  reader.Close();
  EXPECT_EQ(GetStatus(), 0);
}

// A 1570 and a 1571 in their 1541 mode run the routine as a 1541 does.
TEST_F(TrackReader, The1541ModeOfThe1570And1571) {
  for (auto model : {sim::dos::Model::D1570, sim::dos::Model::D1571}) {
    rig.reset();
    Attach(PatternedDisk(), false, model);
    TrackReaderSession reader;
    ASSERT_TRUE(reader.Open(8)) << int(GetStatus());
    ASSERT_TRUE(reader.RequestBlocks(35, {}));
    for (int i = 0; i < 17; ++i) {
      RawSector raw;
      ASSERT_TRUE(reader.ReceiveRecord(raw));
      TBlockBuf block;
      int t = 0, s = 0;
      DecodeSector(raw, block, t, s);
      EXPECT_EQ(block.Status, 1);
      EXPECT_EQ(std::string(block.Data.begin(), block.Data.end()), Block(35, s));
    }
  }
}

TEST_F(TrackReader, LinkBytesOfATrack) {
  Attach(PatternedDisk());
  TrackReaderSession reader;
  ASSERT_TRUE(reader.Open(8));
  for (int track : {17, 31}) {
    std::vector<TrackReaderSession::Link> links;
    ASSERT_TRUE(reader.ReadLinks(track, links));
    ASSERT_EQ(links.size(), static_cast<std::size_t>(geometry::Sectors1541(track)));
    for (std::size_t s = 0; s < links.size(); ++s) {
      EXPECT_EQ(links[s][0], 36 - track) << s;
      EXPECT_EQ(links[s][1], s * 3) << s;
    }
  }
}

TEST_F(TrackReader, ATrackWithNothingOnIt) {
  Attach(PatternedDisk());  // 35 tracks: 36 is blank
  TrackReaderSession reader;
  ASSERT_TRUE(reader.Open(8));
  ASSERT_TRUE(reader.RequestBlocks(36, {}));
  RawSector raw;
  ASSERT_TRUE(reader.ReceiveRecord(raw));
  EXPECT_GE(raw[rawsector::kSectorAt], rawsector::kNotFound);
  // The routine serves the next request.
  ASSERT_TRUE(reader.RequestBlocks(35, {}));
  ASSERT_TRUE(reader.ReceiveRecord(raw));
  EXPECT_LT(raw[rawsector::kSectorAt], 17);
}

TEST_F(TrackReader, RefusesWithASecondDrive) {
  Attach(PatternedDisk(), true);
  TrackReaderSession refused;
  EXPECT_FALSE(refused.Open(8));
  EXPECT_EQ(GetStatus(), status::NoFastTransfer);
}

// Esc between tracks ends the read with 106; the drive is its DOS's again.
TEST_F(TrackReader, EscEndsAWholeDiskRead) {
  Attach(PatternedDisk());
  ScriptedUI ui;
  ui.escAfterPolls = 2;
  UseUI use(ui);
  EXPECT_FALSE(ReadDisk(8, 3, copymode::AllBlocks));
  EXPECT_EQ(GetStatus(), status::Aborted);
  TrackReaderSession again;
  SetStatus(0);
  EXPECT_TRUE(again.Open(8)) << int(GetStatus());
}

// ---- whole disks at Speed 3 (ReadDisk hands over to the track reader)

constexpr std::uint16_t kSpeed3 = 3;

std::string DiskBytes(const TBlockBuf* disk) {
  std::string bytes;
  for (const TBlockBuf* b = disk; b != nullptr; b = b->Next.get()) {
    bytes.append(reinterpret_cast<const char*>(b->Data.data()), 256);
  }
  return bytes;
}

std::string Statuses(const TBlockBuf* disk) {
  std::string codes;
  for (const TBlockBuf* b = disk; b != nullptr; b = b->Next.get()) codes += static_cast<char>(b->Status);
  return codes;
}

bool FreeInBam(std::string image, int t, int s) {
  return (BlockAt(image, 18, 0)[4 * t + 1 + s / 8] >> (s % 8)) & 1;
}

// A cc1541 disk with three files; its free blocks hold bytes that are not zero.
std::string Cc1541Disk(const TempDir& dir) {
  const std::string path = dir.Path("cc1541.d64");
  std::string cmd = "cc1541 -q -n \"TRACK DISK\" -i TD";
  for (int f = 0; f < 3; ++f) {
    const std::string file = dir.Path("file" + std::to_string(f));
    std::string data(static_cast<std::size_t>(2000 + 9000 * f), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * static_cast<std::size_t>(f + 3) + static_cast<std::size_t>(f));
    WriteBytes(file, data);
    cmd += " -f FILE" + std::to_string(f) + " -w " + file;
  }
  EXPECT_EQ(RunCommand(cmd + " " + path).exitCode, 0);
  std::string image = ReadBytes(path);
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      if (!FreeInBam(image, t, s)) continue;
      for (int j = 0; j < 256; ++j) BlockAt(image, t, s)[j] = static_cast<std::uint8_t>((t * 11 + s + j) | 1);
    }
  }
  return image;
}

class FastWholeDisk : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SKIP_WHEN_SANITIZED(); }
  TBlockList Read(const std::string& image, std::uint16_t flags, int mode) {
    const std::string path = dir.Path("drive.d64");
    WriteBytes(path, image);
    DriveRig rig({RigDrive{.path = path}});
    TBlockList disk = ReadDisk(8, flags, mode);
    EXPECT_TRUE(disk) << int(GetStatus());
    EXPECT_EQ(GetStatus(), 0);
    return disk;
  }
  TempDir dir;
};

// Mode 0 gives the image byte for byte; modes 1 and 2 give zeros for its free blocks (mode
// 2 keeps all of track 18), and do not even ask the drive for them: free blocks outside
// track 18 that cannot be read (no header) still come back good.
TEST_P(FastWholeDisk, Cc1541DiskInEveryCopyMode) {
  if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  const int mode = GetParam();
  const std::string image = Cc1541Disk(dir);
  ASSERT_EQ(image.size(), 683u * 256);
  std::string expected = image, onDisk = image, codes(683, '\x01');
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      if (!FreeInBam(image, t, s)) continue;
      const auto i = static_cast<std::size_t>(geometry::BlockIndex1541(t, s));
      if (mode != copymode::AllBlocks && t != 18 && s % 3 == 0) codes[i] = '\x02';
      if (mode == copymode::UsedBlocks || (mode == copymode::UsedAndDirectory && t != 18)) {
        std::fill_n(BlockAt(expected, t, s), 256, 0);
      }
    }
  }
  if (mode != copymode::AllBlocks) onDisk += codes;
  TBlockList disk = Read(onDisk, kSpeed3, mode);
  ASSERT_TRUE(disk);
  EXPECT_EQ(DiskBytes(disk.get()), expected);
  EXPECT_EQ(Statuses(disk.get()), std::string(683, '\x01'));
}

INSTANTIATE_TEST_SUITE_P(Modes, FastWholeDisk, ::testing::Values(0, 1, 2));

// Blocks with error bytes come back with exactly those codes, and an image written with
// error bytes afterwards carries the same table.
TEST_F(TrackReader, ErrorBytesSurviveAFastRead) {
  SKIP_WHEN_SANITIZED();
  std::string image = PatternedDisk();
  std::string codes(683, '\x01');
  const struct {
    int track, sector;
    char code;
  } damaged[] = {{3, 4, 2}, {7, 10, 3}, {12, 0, 5}, {20, 1, 4}, {26, 7, 5}, {33, 2, 9}, {35, 16, 2}};
  for (const auto& d : damaged) codes[static_cast<std::size_t>(geometry::BlockIndex1541(d.track, d.sector))] = d.code;
  Attach(image + codes);
  TBlockList disk = ReadDisk(8, kSpeed3, copymode::AllBlocks);
  ASSERT_TRUE(disk) << int(GetStatus());
  EXPECT_EQ(Statuses(disk.get()), codes);
  const std::string out = dir.Path("out.d64");
  ASSERT_TRUE(WriteImage(out, disk.get(), true));
  EXPECT_EQ(ReadBytes(out).substr(683 * 256), codes);
}

// A 40-track disk read with 40 tracks asked for gives 768 blocks; a 35-track disk read so
// ends with 683.
TEST_F(TrackReader, FortyTracksWhenTheDiskHasThem) {
  SKIP_WHEN_SANITIZED();
  std::string forty(768u * 256, '\0');
  for (std::size_t i = 0; i < forty.size(); ++i) forty[i] = static_cast<char>(i / 256 * 5 + i);
  std::copy_n(EmptyImageBytes(0, "FORTY", "FT").begin() + geometry::BlockIndex1541(18, 0) * 256, 512,
              forty.begin() + geometry::BlockIndex1541(18, 0) * 256);
  Attach(forty);
  TBlockList disk = ReadDisk(8, kSpeed3 | mflag::Tracks40, copymode::AllBlocks);
  ASSERT_TRUE(disk) << int(GetStatus());
  EXPECT_EQ(DiskBytes(disk.get()), forty);
  rig.reset();
  Attach(PatternedDisk());
  disk = ReadDisk(8, kSpeed3 | mflag::Tracks40, copymode::AllBlocks);
  ASSERT_TRUE(disk) << int(GetStatus());
  EXPECT_EQ(DiskBytes(disk.get()), PatternedDisk());
}

}  // namespace
