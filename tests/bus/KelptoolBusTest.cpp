// kelptool's bus commands against the default simulated drive.
#include <gtest/gtest.h>

#include <regex>

#include "support/Run.h"
#include "support/TempDir.h"

namespace {

std::string Env(const TempDir& dir) { return "KELPTON_HOME=" + Quote(dir.Root()) + " KELPTON_DRIVES= "; }

TEST(KelptoolBus, StatusCommandAndTiming) {
  TempDir dir;
  RunResult r = RunCommand(Env(dir) + Kelptool() + " status 8 --timing");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::regex_search(r.output, std::regex("^73,CBM DOS V2.6 1541,00,00\nvirtual [0-9.]+ s, host [0-9.]+ s\n$")))
      << r.output;
  r = RunCommand(Env(dir) + Kelptool() + " command 8 UI --old-routines --delay 100 --timing");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::regex_search(r.output, std::regex("virtual [67]\\.[0-9]+ s"))) << r.output;  // power-on + reset wait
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
