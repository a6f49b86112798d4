// The simulation's settings from the environment: the drive list, the cable's wiring, and the
// default disk made in the program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "sim/DriveTiming.h"
#include "sim/Settings.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

TEST(SimSettings, DriveListsAndWhatIsWrongWithThem) {
  struct Case {
    const char* text;
    bool ok;
    std::size_t drives;
    const char* why;  // a part of the reason
  };
  const Case cases[] = {
      {"8=1541:a.d64", true, 1, ""},
      {"8=1541:a.d64;9=1581:/x/b.d81;;11=1571:c:d.d71", true, 3, ""},  // a path may hold ':'
      {"", true, 0, ""},
      {"12=1541:a.d64", false, 0, "unit \"12\""},
      {"8=1551:a.d64", false, 0, "model \"1551\""},
      {"8=1541", false, 0, "not UNIT=MODEL:IMAGE"},
      {"8=1541:", false, 0, "not UNIT=MODEL:IMAGE"},
      {"8:1541=a.d64", false, 0, "not UNIT=MODEL:IMAGE"},
  };
  for (const Case& c : cases) {
    std::vector<sim::DriveSetting> drives;
    std::string why;
    EXPECT_EQ(sim::ParseDrives(c.text, drives, why), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(drives.size(), c.drives) << c.text;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
  }
  std::vector<sim::DriveSetting> drives;
  std::string why;
  ASSERT_TRUE(sim::ParseDrives("9=1581:/x/b.d81;11=1571:c:d.d71", drives, why));
  EXPECT_EQ(drives[0].unit, 9);
  EXPECT_EQ(drives[0].model, sim::dos::Model::D1581);
  EXPECT_EQ(drives[1].unit, 11);
  EXPECT_EQ(drives[1].path, "c:d.d71");
}

class SimEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KELPTON_HOME", dir.Root().c_str(), 1);
    ::unsetenv("KELPTON_DRIVES");
    ::unsetenv("KELPTON_SIM_CABLE");
  }
  void TearDown() override {
    ::unsetenv("KELPTON_HOME");
    ::unsetenv("KELPTON_DRIVES");
    ::unsetenv("KELPTON_SIM_CABLE");
  }
  TempDir dir;
};

TEST_F(SimEnvironment, WithoutSettingsOneDriveOnAFreshDiskInTheProgramFolder) {
  sim::SimSettings settings;
  std::string why;
  ASSERT_TRUE(sim::SettingsFromEnvironment(settings, why)) << why;
  EXPECT_EQ(settings.wiring, sim::Wiring::X1541);
  ASSERT_EQ(settings.drives.size(), 1u);
  EXPECT_EQ(settings.drives[0].unit, 8);
  EXPECT_EQ(settings.drives[0].model, sim::dos::Model::D1541);
  const std::string disk = dir.Path("drive8.d64");
  EXPECT_EQ(settings.drives[0].path, disk);
  EXPECT_EQ(ReadBytes(disk).size(), 174848u);
  // An existing disk is kept as it is.
  WriteBytes(disk, std::string(174848, 'm'));
  const std::string mine = ReadBytes(disk);
  ASSERT_TRUE(sim::SettingsFromEnvironment(settings, why));
  EXPECT_EQ(ReadBytes(disk), mine);
}

TEST_F(SimEnvironment, CableAndDrivesFromTheEnvironmentAndTheirMistakes) {
  ::setenv("KELPTON_SIM_CABLE", "orvelix", 1);
  ::setenv("KELPTON_DRIVES", ("8=1541:" + dir.Path("missing.d64")).c_str(), 1);
  sim::SimSettings settings;
  std::string why;
  ASSERT_TRUE(sim::SettingsFromEnvironment(settings, why)) << why;
  EXPECT_EQ(settings.wiring, sim::Wiring::Orvelix);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("drive8.d64")));  // no default disk then
  // A drive whose image is missing is left out, and says why.
  auto machine = sim::MakeSimMachine(settings, why);
  EXPECT_EQ(machine->Drive(8), nullptr);
  EXPECT_NE(why.find("missing.d64"), std::string::npos) << why;

  ::setenv("KELPTON_SIM_CABLE", "parallel", 1);
  why.clear();
  EXPECT_FALSE(sim::SettingsFromEnvironment(settings, why));
  EXPECT_NE(why.find("KELPTON_SIM_CABLE"), std::string::npos);
  ::setenv("KELPTON_SIM_CABLE", "x1541", 1);
  ::setenv("KELPTON_DRIVES", "7=1541:a.d64", 1);
  why.clear();
  EXPECT_FALSE(sim::SettingsFromEnvironment(settings, why));
  EXPECT_NE(why.find("KELPTON_DRIVES: unit \"7\""), std::string::npos) << why;
}

// A jitter seed gives every drive response times and a spindle speed of its own, the same
// for the same seed, within the timing table's ranges and 1.5 % of 300 rpm.
TEST_F(SimEnvironment, JitterSeedDrawsEachDriveItsOwnTimes) {
  ::setenv("KELPTON_DRIVES", "", 1);
  ::setenv("KELPTON_SIM_JITTER", "seven", 1);
  sim::SimSettings settings;
  std::string why;
  EXPECT_FALSE(sim::SettingsFromEnvironment(settings, why));
  EXPECT_NE(why.find("KELPTON_SIM_JITTER"), std::string::npos) << why;
  ::setenv("KELPTON_SIM_JITTER", "7", 1);
  ASSERT_TRUE(sim::SettingsFromEnvironment(settings, why)) << why;
  ASSERT_EQ(settings.jitter, std::optional<std::uint32_t>(7));
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    const sim::timing::DrawnDrive a = sim::timing::DrawDrive(seed), b = sim::timing::DrawDrive(seed);
    EXPECT_EQ(a.milliRpm, b.milliRpm);
    EXPECT_GE(a.milliRpm, 295500u);
    EXPECT_LE(a.milliRpm, 304500u);
    EXPECT_LT(a.timing.nonEoiResponse, sim::Micros(200));  // past that it would mean EOI
    EXPECT_GE(a.timing.bitValid, sim::Micros(60));
    EXPECT_GE(a.timing.betweenBytes, sim::Micros(100));
  }
  EXPECT_NE(sim::timing::DrawDrive(1).milliRpm, sim::timing::DrawDrive(2).milliRpm);
}

}  // namespace
