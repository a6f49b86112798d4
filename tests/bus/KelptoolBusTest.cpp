// kelptool's bus commands against the default simulated drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

std::string Env(const TempDir& dir) { return "KELPTON_HOME=" + Quote(dir.Root()) + " KELPTON_DRIVES= "; }

TEST(KelptoolBus, StatusCommandAndTiming) {
  TempDir dir;
  RunResult r = RunCommand(Env(dir) + Kelptool() + " status 8 --port 1 --timing");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::regex_search(r.output, std::regex("^73,CBM DOS V2.6 1541,00,00\nvirtual [0-9.]+ s, host [0-9.]+ s\n$")))
      << r.output;
  r = RunCommand(Env(dir) + Kelptool() + " command 8 UI --old-routines --delay 100 --timing");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::regex_search(r.output, std::regex("virtual [67]\\.[0-9]+ s"))) << r.output;  // power-on + reset wait
  EXPECT_EQ(r.output.rfind("73,CBM DOS V2.6 1541,00,00\n", 0), 0u) << r.output;  // the reset's reply
  // The reply comes after the command, as the drive command dialog shows it.
  r = RunCommand(Env(dir) + Kelptool() + " command 8 I");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "00, OK,00,00\n");
}

// Without a port or cable named: the program's settings file, or without one the start-up's
// search, which also finds a cable wired the other way.
TEST(KelptoolBus, DefaultsComeFromTheSettingsOrTheSearch) {
  TempDir dir;
  const std::string orvelix = Env(dir) + "KELPTON_SIM_CABLE=orvelix ";
  RunResult r = RunCommand(orvelix + Kelptool() + " status 8");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(", OK,00,00"), std::string::npos) << r.output;
  WriteBytes(dir.Path("kelpton.cfg"), "Port=1\nCable=1\n");  // X1541, not what is wired
  EXPECT_EQ(RunCommand(orvelix + Kelptool() + " status 8").exitCode, 1);
  WriteBytes(dir.Path("kelpton.cfg"), "Port=1\nCable=0\n");
  EXPECT_EQ(RunCommand(orvelix + Kelptool() + " status 8").exitCode, 0);
}

TEST(KelptoolBus, PortByAddressAndDelayOptions) {
  TempDir dir;
  struct Case {
    const char* options;
    int exitCode;
  };
  const Case cases[] = {
      {"--port 0x378", 0},                               // LPT1 by its address
      {"--port 888", 0},                                 // the same in decimal
      {"--port 0x278", 1},                               // nothing there
      {"--old-routines --delay 100 --vlb-delay 40", 0},  // slower port accesses still work
      {"--vlb-delay 5", 2},                              // only for the delay-loop routines
  };
  for (const Case& c : cases) {
    const RunResult r = RunCommand(Env(dir) + Kelptool() + " status 8 " + c.options);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.options << ": " << r.output;
  }
}

TEST(KelptoolBus, WrongCableOrUnitFailsAndBadOptionsAreUsageErrors) {
  TempDir dir;
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 8 --cable orvelix").exitCode, 1);
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 9").exitCode, 1);
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 8 --port 2").exitCode, 1);
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 8 --cable serial").exitCode, 2);
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 12").exitCode, 2);
  EXPECT_EQ(RunCommand(Env(dir) + Kelptool() + " status 8 --delay 5").exitCode, 2);
}

}  // namespace

namespace {

// One block as the disk monitor shows it, from an image and from the drive; blocks the disk
// has not are refused.
TEST(KelptoolBus, BlockPrintsTheMonitorsDump) {
  TempDir dir;
  RunResult r = RunCommand(Env(dir) + Kelptool() + " new " + Quote(dir.Path("disk.d64")) + " DUMPED");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = RunCommand(Env(dir) + Kelptool() + " block " + Quote(dir.Path("disk.d64")) + " 18 0");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("90: 44 55 4D 50 45 44 A0 A0  A0 A0 A0 A0 A0 A0 A0 A0    DUMPED"),
            std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 16);
  r = RunCommand(Env(dir) + Kelptool() + " block " + Quote(dir.Path("disk.d64")) + " '$12' 21");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("sector does not exist"), std::string::npos) << r.output;
  r = RunCommand(Env(dir) + Kelptool() + " block drive:8 12h 0");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("00: 12 01 41 00"), std::string::npos) << r.output;
  // The monitor lets a drive's disk be looked at up to track 40; on a 35-track disk the
  // drive's DOS refuses track 36, and that answer is what the user gets, not a block.
  r = RunCommand(Env(dir) + Kelptool() + " block drive:8 36 0");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("66,ILLEGAL TRACK OR SECTOR,36,00"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("00: "), std::string::npos) << r.output;
}

}  // namespace
