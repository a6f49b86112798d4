// Drive identification, the console search and the hardware information against virtual
// drives.
#include <gtest/gtest.h>

#include "bus/DetectDrive.h"
#include "config/Detection.h"
#include "DriveRig.h"

namespace {

using sim::dos::Model;

TEST(DriveTypeFromRom, TellsTheFamilyApartByTheTwoTexts) {
  struct Case {
    const char* first;
    const char* second;
    std::uint16_t type;
  } cases[] = {
      {"1581", "", 1581},      {"\x7f\x7f\x7f\x7f", "1541", 1541}, {"V2.6", "1570", 1570},
      {"V2.6", "1571", 1571},  {"V2.6", "DOS ", 1541},  // letters at the second read
      {"V2.6", "1572", 1541},  {"1571", "1571", 1571},  {"V2.6", "15 1", 1541},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveTypeFromRom(c.first, c.second), c.type) << c.first << " / " << c.second;
  }
}

// Four drives on one bus, each with its own response times under a jitter seed (0: all
// nominal). Every drive listens to the first byte of each command phase, so every one of
// them must have taken the same LISTEN, TALK, UNLISTEN and UNTALK bytes, and each model is
// told by its ROM.
class FourDrives : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FourDrives, EachModelByItsRomAndEveryDriveTakesEveryCommand) {
  DriveRig rig({{8, Model::D1541, ""}, {9, Model::D1570, ""}, {10, Model::D1571, ""}, {11, Model::D1581, ""}},
               GetParam());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(DetectDrive(8), 1541);
    EXPECT_EQ(DetectDrive(9), 1570);
    EXPECT_EQ(DetectDrive(10), 1571);
    EXPECT_EQ(DetectDrive(11), 1581);
  }
  const auto addressing = [&](std::uint8_t unit) {
    std::vector<std::uint8_t> bytes;
    for (const auto& h : rig.machine->Drive(unit)->HeardBytes()) {
      if (h.atn && ((h.value & 0xE0) == 0x20 || (h.value & 0xE0) == 0x40)) bytes.push_back(h.value);
    }
    return bytes;
  };
  const std::vector<std::uint8_t> first = addressing(8);
  ASSERT_FALSE(first.empty());
  for (std::uint8_t b : first) {  // only what the PC sends: a unit 8 to 11, or everyone's end
    EXPECT_TRUE(b == 0x3F || b == 0x5F || ((b & 0x1F) >= 8 && (b & 0x1F) <= 11)) << int(b);
  }
  for (std::uint8_t unit = 9; unit <= 11; ++unit) EXPECT_EQ(addressing(unit), first) << int(unit);
}

// Seeds 3 and 41 once gave units 10 and 11 a corrupt UNLISTEN ($3E) or none at all.
INSTANTIATE_TEST_SUITE_P(NominalAndJittered, FourDrives, ::testing::Values(0u, 3u, 41u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           return seed.param == 0 ? std::string("Nominal") : "Seed" + std::to_string(seed.param);
                         });

// The search finds a drive whatever its own response times and spindle speed: the parameter
// is the jitter seed (0: the nominal drive).
class JitteredSearch : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(JitteredSearch, FindsTheDriveAndPrintsTheUnitsTried) {
  DriveRig rig({{9, Model::D1541, ""}}, GetParam());
  PortFlags usable{0, 1, 1, 1, 1, 1, 1};
  std::string out;
  std::uint8_t port = 0, cableCode = 0, unit = 0;
  EXPECT_EQ(SearchDrive(port, cableCode, unit, usable, out), 1541);
  EXPECT_EQ(out, "LPT 1: X1541 8 9 \n");
  EXPECT_EQ(port, 1);
  EXPECT_EQ(cableCode, cable::X1541);
  EXPECT_EQ(unit, 9);
  std::uint8_t onePort = 0, oneCable = 0;
  EXPECT_EQ(SearchUnit(onePort, oneCable, 9, usable), 1541);
  EXPECT_EQ(SearchUnit(onePort, oneCable, 10, usable), 0);
  EXPECT_EQ(onePort, 1);
  EXPECT_EQ(oneCable, cable::Orvelix);
}

INSTANTIATE_TEST_SUITE_P(NominalAndJittered, JitteredSearch, ::testing::Values(0u, 3u, 41u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           return seed.param == 0 ? std::string("Nominal") : "Seed" + std::to_string(seed.param);
                         });

TEST(SearchDrive, NothingOnThePortGivesTwoLinesAndTheDefaults) {
  DriveRig rig(std::vector<RigDrive>{});
  PortFlags usable{0, 1, 0, 0, 0, 0, 0};
  std::string out;
  std::uint8_t port = 3, cableCode = 1, unit = 11;
  EXPECT_EQ(SearchDrive(port, cableCode, unit, usable, out), 0);
  EXPECT_EQ(out, "LPT 1: X1541 8 9 10 11 \nLPT 1: Orvelix 8 9 10 11 \n");
  EXPECT_EQ(port, 1);
  EXPECT_EQ(cableCode, cable::Orvelix);
  EXPECT_EQ(unit, 8);
}

TEST(HardwareInfo, ListsDrivesAt8And10WithNoneAt9) {
  DriveRig rig({{8, Model::D1541, ""}, {10, Model::D1581, ""}});
  PortFlags usable{0, 1, 0, 0, 0, 1, 0};  // the fixed 0x378 is LPT1 again
  HardwareSettings settings;
  settings.cable = cable::X1541;
  settings.freeHeap = 1234;
  std::vector<int> probed;
  const auto lines = HardwareInfoLines(usable, settings, [&](int unit) { probed.push_back(unit); });
  EXPECT_EQ(probed, (std::vector<int>{8, 9, 10, 11}));
  std::vector<InfoLine> drives;
  for (const InfoLine& l : lines) {
    if (l.key == 1100) drives.push_back(l);
  }
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].numbers, (std::vector<std::int64_t>{8, 1541}));
  EXPECT_EQ(drives[1].numbers, (std::vector<std::int64_t>{10, 1581}));
  EXPECT_EQ(lines.front(), (InfoLine{1166, {1, 0x378}, {}}));  // LPT1 at 0x378, listed once
  const std::string text = HardwareInfoText(lines);
  EXPECT_EQ(text.find("port at $378"), std::string::npos) << text;
  EXPECT_NE(text.find("port: LPT 1\ncable: X1541\n"), std::string::npos) << text;
  EXPECT_NE(text.find("free memory: 1234 bytes"), std::string::npos) << text;
}

}  // namespace
