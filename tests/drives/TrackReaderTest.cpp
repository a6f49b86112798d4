// The track reader running on a virtual 1541's board: whole tracks as raw sectors, tracks
// with sectors left out, the link bytes of a track, a track with nothing on it, the check
// for a second drive; closing gives the drive back to its DOS (its "I" succeeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "drives/DriveRig.h"
#include "media/GcrDecode.h"
#include "media/Geometry.h"
#include "media/TrackReader.h"
#include "platform/Status.h"
#include "support/Images.h"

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
  void Attach(const std::string& image, bool second = false) {
    image_ = image;
    std::vector<RigDrive> drives{RigDrive{8, sim::dos::Model::D1541, ""}};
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

}  // namespace
