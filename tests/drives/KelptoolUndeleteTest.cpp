// kelptool undelete on an image and through a virtual drive: the listing of scratched files,
// the restore, and the refusal that leaves the image as it was.
#include <gtest/gtest.h>

#include "sim/dos/Dos.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "DriveRig.h"

namespace {

class KelptoolUndelete : public ::testing::Test {
 protected:
  RunResult Tool(const std::string& arguments) {
    const std::string env = "KELPTON_HOME=" + Quote(dir.Root()) + " KELPTON_DRIVES=" +
                            Quote("8=1541:" + dir.Path("a.d64")) + " ";
    return RunCommand(env + Kelptool() + " " + arguments);
  }
  void Put(const std::string& medium, const std::string& name, std::size_t size, int seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 256);
    WriteBytes(dir.Path(name + ".prg"), data);
    const RunResult r = Tool("write " + medium + " " + dir.Path(name + ".prg") + " --name " + name);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  void ExpectSame(const std::string& medium, const std::string& name) {
    const RunResult r = Tool("read " + medium + " " + name + " " + dir.Path(name + ".out"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadBytes(dir.Path(name + ".out")), ReadBytes(dir.Path(name + ".prg"))) << name;
  }
  TempDir dir;
};

TEST_F(KelptoolUndelete, ImageRestoreAndRefusal) {
  const std::string image = dir.Path("i.d64");
  ASSERT_EQ(Tool("new " + image + " WORK,WK").exitCode, 0);
  Put(image, "KEEP", 600, 1);
  Put(image, "LOST", 1000, 2);
  Put(image, "GONE", 1000, 3);
  ASSERT_EQ(Tool("delete " + image + " LOST").exitCode, 0);
  ASSERT_EQ(Tool("delete " + image + " GONE").exitCode, 0);
  RunResult r = Tool("undelete " + image);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "4     \"LOST\" PRG (guessed)\n4     \"GONE\" PRG (guessed)\n");

  r = Tool("undelete " + image + " LOST");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "1 file restored\n");
  ExpectSame(image, "LOST");
  EXPECT_EQ(Tool("validate " + image + " --check").output, "");

  Put(image, "NEW", 1000, 4);  // takes GONE's slot and blocks
  ASSERT_EQ(Tool("undelete " + image).output, "");
  ASSERT_EQ(Tool("delete " + image + " NEW").exitCode, 0);
  ASSERT_EQ(Tool("delete " + image + " KEEP").exitCode, 0);
  Put(image, "NEWER", 5000, 5);  // takes KEEP's slot, and blocks of KEEP and of NEW
  const std::string before = ReadBytes(image);
  r = Tool("undelete " + image + " NEW");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("cannot be restored"), std::string::npos) << r.output;
  EXPECT_TRUE(ReadBytes(image) == before);
  EXPECT_EQ(Tool("undelete " + image + " NOSUCH").exitCode, 1);
  EXPECT_EQ(Tool("undelete").exitCode, 2);
}

TEST_F(KelptoolUndelete, ThroughTheDrive) {
  SKIP_WHEN_SANITIZED();
  ASSERT_TRUE(sim::dos::CreateFormattedImage(dir.Path("a.d64"), sim::dos::Layout::D64, "DISK A", "AA"));
  Put("drive:8", "ONE", 800, 6);
  Put("drive:8", "TWO", 300, 7);
  ASSERT_EQ(Tool("delete drive:8 ONE").exitCode, 0);
  RunResult r = Tool("undelete drive:8 ONE");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ExpectSame("drive:8", "ONE");
  ExpectSame("drive:8", "TWO");
  EXPECT_EQ(Tool("validate " + dir.Path("a.d64") + " --check").output, "");
}

}  // namespace
