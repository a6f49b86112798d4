// The console phase of start-up over the real hardware layer and a virtual drive: port
// probing, the search lines, and the fallback from the timer routines to the delay-loop
// routines when nothing is found.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bus/Bus.h"
#include "config/BusHardware.h"
#include "DriveRig.h"
#include "platform/Critical.h"
#include "support/Images.h"

namespace {

class StartUpSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KELPTON_HOME", home.Root().c_str(), 1);
    WriteBytes(home.Path("kelpton.res"), "res");
    WriteBytes(home.Path("charset.c64"), std::string(4096, '\0'));
  }
  void TearDown() override { ::unsetenv("KELPTON_HOME"); }
  StartUpResult Run(const std::vector<std::string>& args) {
    config = std::make_unique<TConfig>();
    BusHardware hardware;
    StartUpResult r = RunConsolePhase(args, {}, *config, hardware);
    EXPECT_EQ(platform::CriticalDepth(), 0);
    return r;
  }
  TempDir home;
  DriveRig rig;
  std::unique_ptr<TConfig> config;
};

TEST_F(StartUpSearch, WithoutConfigurationFileFindsTheDriveOnPort1) {
  StartUpResult r = Run({});
  ASSERT_TRUE(r.run) << r.output;
  EXPECT_NE(r.output.find("Please wait while checking for your configuration\nLPT 1: X1541 8 \n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(config->DriveType, 1541);
  EXPECT_EQ(config->Port, 1);
  EXPECT_EQ(config->Cable, cable::X1541);
  EXPECT_EQ(config->Device, 8);
  EXPECT_EQ(config->OldRoutines, 0);
  EXPECT_FALSE(OldRoutinesInstalled());
}

TEST_F(StartUpSearch, Lpt2FindsNothingAfterBothRoutineSets) {
  StartUpResult r = Run({"LPT2"});
  ASSERT_TRUE(r.run) << r.output;
  // LPT2 has no address on this machine: each search tries both cables there and nothing
  // else; the timer routines search first, then the delay-loop routines.
  const std::string once = "LPT 2: X1541 \nLPT 2: Orvelix \n";
  EXPECT_NE(r.output.find("configuration\n" + once + once), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("LPT 1"), std::string::npos);
  EXPECT_EQ(config->DriveType, 0);
  EXPECT_EQ(config->Port, 1);
  EXPECT_EQ(config->Cable, cable::Orvelix);
  EXPECT_EQ(config->Device, 8);
  EXPECT_EQ(config->OldRoutines, 0);
  EXPECT_TRUE(OldRoutinesInstalled());  // the second search ran with the delay-loop set
}

}  // namespace
