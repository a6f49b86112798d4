// Formatting with our format routine (1541, 1570 with 40 tracks, 1571 in 1541 mode): every
// track written and read back inside the drive, then the DOS's BAM and empty directory; the
// 40-track extension written afterwards. The drive's image file is what its surface decodes
// to, so it must be exactly the empty disk we would build ourselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DriveRig.h"
#include "bus/Bus.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FormatDisk.h"
#include "media/Floppy1541.h"
#include "platform/Status.h"
#include "support/Images.h"
#include "support/Run.h"

namespace {

using sim::dos::Model;

constexpr std::size_t kBlocks35 = 683, kBlocks40 = 768;

struct RoutineCase {
  const char* what;
  Model model;
  std::uint16_t flags;
  const char* nameAndId;
  const char* header;
  const char* id;
};

void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.what; }

// A disk that was in use: formatted as OLD NAME,ON, with data in a block of every track.
std::string UsedDisk(std::size_t blocks) {
  std::string image = EmptyImageBytes(0, "OLD NAME", "ON");
  image.resize(blocks * 256, '\0');
  for (std::size_t b = 0; b < blocks; b += 17) image[b * 256 + 5] = static_cast<char>(0x5A);
  return image;
}

class FormatRoutine : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(FormatRoutine, LeavesTheEmptyDiskWeWouldBuild) {
  SKIP_WHEN_SANITIZED();  // a whole disk written and read back by the simulated drive
  const RoutineCase& c = GetParam();
  const bool forty = (c.flags & mflag::Tracks40) != 0;
  TempDir dir;
  const std::string path = dir.Path("f.d64");
  WriteBytes(path, UsedDisk(forty ? kBlocks40 : kBlocks35));
  DriveRig rig({{8, c.model, path}});
  FormatDisk(8, c.flags, c.nameAndId);
  EXPECT_EQ(GetStatus(), 0);
  std::string line;
  BusReadStatus(8, line);
  EXPECT_EQ(line.substr(0, 2), "00") << line;
  auto listing = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->Header, c.header);
  EXPECT_EQ(listing->DiskId.substr(0, 2), c.id);
  EXPECT_TRUE(listing->Entries.Empty());
  const std::string expected = EmptyImageBytes(c.flags, c.header, c.id);
  EXPECT_EQ(ReadBytes(path), expected);
  if (HaveProgram("cc1541")) {
    const RunResult r = RunCommand("cc1541 -V " + Quote(path));
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drives, FormatRoutine,
    ::testing::Values(
        RoutineCase{"d1541", Model::D1541, 1, "WORK", "WORK", "00"},
        RoutineCase{"d1541_40_speeddos", Model::D1541, 1 | mflag::Tracks40 | mflag::SpeedDos40,
                    "GAMES,X1", "GAMES", "X1"},
        RoutineCase{"d1570_40_dolphin", Model::D1570, 1 | mflag::Tracks40 | mflag::Dolphin40,
                    "WORK", "WORK", "00"},
        RoutineCase{"d1571_single_sided", Model::D1571, 1, "DISK 2,AB", "DISK 2", "AB"}),
    [](const auto& param) { return std::string(param.param.what); });

// The drive's own error 26 comes back, and not a byte of the image changes.
TEST(FormatRoutine, WriteProtectedDiskStaysAsItWas) {
  TempDir dir;
  const std::string path = dir.Path("p.d64");
  const std::string image = UsedDisk(kBlocks35);
  WriteBytes(path, image);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  DriveRig rig({{8, Model::D1541, path}});
  FormatDisk(8, 1, "WORK");
  EXPECT_EQ(GetStatus(), 0);
  std::string line;
  BusReadStatus(8, line);
  EXPECT_EQ(line.substr(0, 2), "26") << line;
  EXPECT_EQ(ReadBytes(path), image);
}

// 40 tracks on a disk whose image has 35: track 36 never turns under the head, the routine
// gives up there, and the format is reported as failed; the drive answers again.
TEST(FormatRoutine, TrackThatCannotBeWrittenFailsTheFormat) {
  SKIP_WHEN_SANITIZED();  // 35 tracks written and read back before it gives up
  TempDir dir;
  const std::string path = dir.Path("f.d64");
  WriteBytes(path, UsedDisk(kBlocks35));
  DriveRig rig({{8, Model::D1541, path}});
  FormatDisk(8, 1 | mflag::Tracks40 | mflag::SpeedDos40, "WORK");
  EXPECT_EQ(GetStatus(), status::FormatFailed);
  SetStatus(0);
  std::string line;
  BusReadStatus(8, line);
  EXPECT_EQ(line.substr(0, 2), "00") << line;
}

// The image the PC uploads: 535 bytes, the patch points set for the disk and the drive.
TEST(FormatRoutine, ImageCarriesTracksBumpAndName) {
  const std::string i35 = FormatRoutineImage(35, false, "WORK,00");
  const std::string i40 = FormatRoutineImage(40, true, "WORK,00");
  ASSERT_EQ(i35.size(), 535u);
  EXPECT_EQ(i35.substr(508, 21), std::string("WORK,00") + std::string(14, '\xA0'));
  EXPECT_EQ(i35.substr(529), std::string(6, '\xA0'));
  std::string differences;
  for (std::size_t k = 0; k < 508; ++k) {
    if (i35[k] != i40[k]) {
      differences += std::to_string(k) + ":" + std::to_string(static_cast<std::uint8_t>(i35[k])) + ">" +
                     std::to_string(static_cast<std::uint8_t>(i40[k])) + " ";
    }
  }
  // The last-track compare, the half-tracks back to 18, the branch around the bump.
  EXPECT_NE(differences.find(":35>40 "), std::string::npos) << differences;
  EXPECT_NE(differences.find(":34>44 "), std::string::npos) << differences;
  EXPECT_NE(differences.find(">234 "), std::string::npos) << differences;
}

}  // namespace
