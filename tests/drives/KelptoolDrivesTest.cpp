// kelptool against virtual drives: the search and hardware information, files and whole
// disks through drive:UNIT, formatting a 1581 and a 1541, and read errors answered by
// --on-error.
#include <gtest/gtest.h>

#include <regex>

#include "media/Floppy1541.h"
#include "media/Geometry.h"
#include "sim/dos/Dos.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "DriveRig.h"

namespace {

class KelptoolDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::dos::CreateFormattedImage(dir.Path("a.d64"), sim::dos::Layout::D64, "DISK A", "AA"));
    ASSERT_TRUE(sim::dos::CreateFormattedImage(dir.Path("b.d81"), sim::dos::Layout::D81, "DISK B", "BB"));
  }
  // `alone`: the 1541 without the 1581 (the fast routines want no other drive on the bus).
  RunResult Tool(const std::string& arguments, bool alone = false) {
    const std::string drives = "8=1541:" + dir.Path("a.d64") + (alone ? "" : ";10=1581:" + dir.Path("b.d81"));
    const std::string env = "KELPTON_HOME=" + Quote(dir.Root()) + " KELPTON_DRIVES=" + Quote(drives) + " ";
    return RunCommand(env + Kelptool() + " " + arguments);
  }
  TempDir dir;
};

TEST_F(KelptoolDrives, DrivesListsTheSearchAndBothDrives) {
  RunResult r = Tool("drives");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.substr(0, r.output.find("\n\n") + 2),
            "LPT 1: X1541 8 \nfound a 1541 at unit 8, port 1, X1541 cable\n\n");
  EXPECT_NE(r.output.find("drive 8: 1541\ndrive 10: 1581\n"), std::string::npos) << r.output;
}

TEST_F(KelptoolDrives, FilesThroughTheDriveAndFormatOfThe1581) {
  SKIP_WHEN_SANITIZED();
  std::string data(600, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 253);
  WriteBytes(dir.Path("in.prg"), data);
  RunResult r = Tool("write drive:8 " + dir.Path("in.prg") + " --name GAME");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = Tool("dir drive:8");
  EXPECT_NE(r.output.find("\"GAME\""), std::string::npos) << r.output;
  ASSERT_EQ(Tool("read drive:8 GAME " + dir.Path("out.prg")).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("out.prg")), data);
  ASSERT_EQ(Tool("rename drive:8 GAME PLAY").exitCode, 0);
  ASSERT_EQ(Tool("read " + dir.Path("a.d64") + " PLAY " + dir.Path("direct.prg")).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("direct.prg")), data);
  EXPECT_EQ(Tool("read drive:8 GAME " + dir.Path("gone.prg")).exitCode, 1);
  EXPECT_EQ(Tool("read drive:9 PLAY " + dir.Path("x")).exitCode, 1);  // nobody at unit 9
  EXPECT_EQ(Tool("read drive:8 PLAY x --speed 2").exitCode, 1);  // another drive is on the bus
  EXPECT_EQ(Tool("read drive:12 PLAY x").exitCode, 2);

  r = Tool("format 10 FRESH,FR");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = Tool("dir drive:10");
  EXPECT_NE(r.output.find("FRESH"), std::string::npos) << r.output;
  EXPECT_EQ(Tool("format 8 NOPE --tracks 41").exitCode, 2);
  EXPECT_EQ(Tool("format 8 NOPE --tracks 40 --ext dos").exitCode, 2);
}

// A 1541 is formatted by our routine; 40 tracks get the extension table asked for.
TEST_F(KelptoolDrives, FormatOfA1541WithFortyTracks) {
  SKIP_WHEN_SANITIZED();
  std::string image = EmptyImageBytes(0, "OLD", "OD");
  image.resize(768 * 256, '\x5A');
  WriteBytes(dir.Path("a.d64"), image);
  const RunResult r = Tool("format 8 WORK,W1 --tracks 40 --ext dolphin");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadBytes(dir.Path("a.d64")), EmptyImageBytes(mflag::Tracks40 | mflag::Dolphin40, "WORK", "W1"));
}

// Copy mode 1 reads only the blocks the BAM uses (the whole-disk mode 0 read is measured in
// bench/DiskReadModes and copied in-process by the DiskCopy test).
TEST_F(KelptoolDrives, ReadDiskMode1WithTimingAndWriteDiskBack) {
  SKIP_WHEN_SANITIZED();
  WriteBytes(dir.Path("in.seq"), std::string(3000, 'x'));
  ASSERT_EQ(Tool("write " + dir.Path("a.d64") + " " + dir.Path("in.seq") + " --name TEXT --type SEQ").exitCode, 0);
  const std::string out = dir.Path("copy.d64");
  RunResult r = Tool("read-disk 8 " + out + " --mode 1 --timing");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("^virtual ([0-9.]+) s, host [0-9.]+ s\n$"))) << r.output;
  EXPECT_GT(std::stod(m[1]), 1.0);
  // A fresh disk with one file: every block but the free ones (zeros in both) is the same.
  EXPECT_EQ(ReadBytes(out), ReadBytes(dir.Path("a.d64")));

  ASSERT_TRUE(sim::dos::CreateFormattedImage(dir.Path("a.d64"), sim::dos::Layout::D64, "OTHER", "OT"));
  r = Tool("write-disk " + out + " 8 --mode 1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(Tool("read drive:8 TEXT " + dir.Path("back.seq")).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("back.seq")), std::string(3000, 'x'));
}

TEST_F(KelptoolDrives, ReadErrorsAnsweredByOnError) {
  SKIP_WHEN_SANITIZED();
  std::string bytes = ReadBytes(dir.Path("a.d64")) + std::string(683, '\x01');
  bytes[static_cast<std::size_t>(683 * 256 + geometry::BlockIndex1541(18, 1))] = 2;  // header not found
  WriteBytes(dir.Path("a.d64"), bytes);
  RunResult r = Tool("read-disk 8 " + dir.Path("x.d64") + " --mode 2");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("track 18 sector 1 (status 2, 20,READ ERROR,18,01): abort"), std::string::npos)
      << r.output;
  r = Tool("read-disk 8 " + dir.Path("x.d64") + " --mode 2 --errors --on-error skip");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string out = ReadBytes(dir.Path("x.d64"));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(geometry::kD64Size35Errors));
  EXPECT_EQ(out[static_cast<std::size_t>(683 * 256 + geometry::BlockIndex1541(18, 1))], 2);
  EXPECT_EQ(out[static_cast<std::size_t>(683 * 256 + geometry::BlockIndex1541(18, 0))], 1);
}

// At --speed 3 the track reader reads the disk; a block it finds damaged keeps its code in
// the error bytes without a question.
TEST_F(KelptoolDrives, ReadDiskAtSpeed3) {
  SKIP_WHEN_SANITIZED();
  WriteBytes(dir.Path("in.seq"), std::string(3000, 'y'));
  ASSERT_EQ(Tool("write " + dir.Path("a.d64") + " " + dir.Path("in.seq") + " --name TEXT --type SEQ").exitCode, 0);
  std::string bytes = ReadBytes(dir.Path("a.d64")) + std::string(683, '\x01');
  bytes[static_cast<std::size_t>(683 * 256 + geometry::BlockIndex1541(18, 1))] = 5;  // data checksum
  WriteBytes(dir.Path("a.d64"), bytes);
  EXPECT_EQ(Tool("read-disk 8 " + dir.Path("x.d64") + " --speed 3").exitCode, 1);  // unit 10 answers
  RunResult r = Tool("read-disk 8 " + dir.Path("x.d64") + " --mode 2 --errors --speed 3", true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadBytes(dir.Path("x.d64")), bytes);
}

}  // namespace
