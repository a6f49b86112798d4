#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "config/KeyBindings.h"
#include "config/StartUp.h"
#include "platform/Critical.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

// Ports and drives as a test wants them: LPT1..3 at the given bases, a drive on one port.
class FakeHardware : public StartUpHardware {
 public:
  std::array<std::uint16_t, 4> lpt{0, 0x378, 0x278, 0};
  int drivePort = 0;  // where the drive answers (0: nowhere)
  std::vector<std::string> log;

  std::uint16_t PortBase(int index) override {
    static const std::uint16_t fixed[] = {0, 0, 0, 0, 0x3BC, 0x378, 0x278};
    return index <= 3 ? lpt[static_cast<std::size_t>(index)] : fixed[index];
  }
  bool PortAnswers(std::uint16_t base) override { return base == 0x378 || base == 0x278; }
  bool PrinterOnPort(int) override { return false; }
  void InstallRoutines(bool old, int delay, int vlb) override {
    log.push_back((old ? "old " : "timer ") + std::to_string(delay) + " " + std::to_string(vlb));
  }
  std::uint16_t SearchDrive(TConfig& c, std::string& out) override {
    for (int i = 1; i <= 6; ++i) {
      if (!c.PortUsable[static_cast<std::size_t>(i)]) continue;
      out += "LPT " + std::to_string(i) + "\n";
      if (i == drivePort) {
        c.Port = static_cast<std::uint8_t>(i);
        c.Cable = 1;
        c.Device = 9;
        return 1541;
      }
    }
    return 0;
  }
  std::uint16_t DetectConfigured(TConfig& c) override { return c.Port == drivePort ? 1541 : 0; }
  void SendCommand(std::uint8_t, const std::string& command) override { log.push_back(command); }
};

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KELPTON_HOME", dir.Root().c_str(), 1);
    WriteBytes(dir.Path("kelpton.res"), "res");
    WriteBytes(dir.Path("charset.c64"), std::string(4096, '\0'));
  }
  void TearDown() override { ::unsetenv("KELPTON_HOME"); }
  StartUpResult Run(const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {}) {
    config = std::make_unique<TConfig>();
    StartUpResult r = RunConsolePhase(args, env, *config, hw);
    EXPECT_EQ(platform::CriticalDepth(), 0);
    return r;
  }
  TempDir dir;
  FakeHardware hw;
  std::unique_ptr<TConfig> config;
};

TEST_F(StartUpTest, ConsoleEndings) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* firstLine;
  };
  const Case cases[] = {
      {{"?"}, 0, "Kelpton  V 1.25"},
      {{"-?"}, 0, "Kelpton  V 1.25"},
      {{"/h"}, 0, "Kelpton  V 1.25"},
      {{"H"}, 0, "Kelpton  V 1.25"},
      {{"--LPT1"}, 2, "option --LPT1 unknown"},
      {{"lpt9"}, 2, "option lpt9 unknown"},
  };
  for (const Case& c : cases) {
    StartUpResult r = Run(c.args);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), c.firstLine);
    EXPECT_NE(r.output.find("none   use no port"), std::string::npos);
  }
}

TEST_F(StartUpTest, MissingFilesEndTheProgram) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    const char* lastLine;
  };
  const CommandTable table{{{"F5", 0x3F00}}, {{"IMAGE2PC", 143}}};
  const Case cases[] = {
      {"no resource file", [](const TempDir& d) { std::filesystem::remove(d.Path("kelpton.res")); },
       "no resourcefile found"},
      {"no character set", [](const TempDir& d) { std::filesystem::remove(d.Path("charset.c64")); },
       "CHARSET.C64 not found"},
      {"key file without table",
       [](const TempDir& d) { WriteBytes(d.Path("kelpton.key"), "IMAGE2PC,F5,x\n"); },
       "file KELPTON.CMD missing"},
      {"short table",
       [&](const TempDir& d) {
         WriteBytes(d.Path("kelpton.cmd"), BuildCommandTable(table).substr(0, 30));
         WriteBytes(d.Path("kelpton.key"), "IMAGE2PC,F5,x\n");
       },
       "file KELPTON.CMD corrupt. Please install new."},
      {"bad key line",
       [&](const TempDir& d) {
         WriteBytes(d.Path("kelpton.cmd"), BuildCommandTable(table));
         WriteBytes(d.Path("kelpton.key"), "# keys\n\nIMAGE2PC,F6,x\n");
       },
       "unknown keycode (F6) in kelpton.key: line 3"},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    ::setenv("KELPTON_HOME", fresh.Root().c_str(), 1);
    WriteBytes(fresh.Path("kelpton.res"), "res");
    WriteBytes(fresh.Path("charset.c64"), std::string(4096, '\0'));
    c.prepare(fresh);
    StartUpResult r = Run({});
    EXPECT_FALSE(r.run) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_NE(r.output.find(std::string(c.lastLine) + "\n"), std::string::npos)
        << c.what << ": " << r.output;
  }
}

TEST_F(StartUpTest, LanguageFiles) {
  StartUpResult r = Run({});
  ASSERT_TRUE(r.run) << r.output;
  EXPECT_EQ(config->LanguageState(), 1);
  EXPECT_EQ(config->ResFile, dir.Path("kelpton.res"));
  WriteBytes(dir.Path("kelptond.res"), "res");
  r = Run({});
  EXPECT_EQ(config->LanguageState(), 2);  // both: English first, and the question is asked
  EXPECT_EQ(config->HelpFile, dir.Path("kelpton.hlp"));
  std::filesystem::remove(dir.Path("kelpton.res"));
  r = Run({});
  EXPECT_EQ(config->LanguageState(), 1);
  EXPECT_EQ(config->ResFile, dir.Path("kelptond.res"));
  EXPECT_EQ(config->HelpFile, dir.Path("kelptond.hlp"));
  WriteBytes(dir.Path("kelpton.cfg"), "ResFile=" + dir.Path("kelptond.res") + "\n");
  r = Run({});
  EXPECT_EQ(config->LanguageState(), 3);
}

TEST_F(StartUpTest, PortsAndDriveSearch) {
  // LPT1 sits at 0x378: it is tried once, as port 1.
  StartUpResult r = Run({});
  EXPECT_EQ(config->PortUsable, (std::array<std::uint8_t, 7>{0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(config->DriveType, 0);
  EXPECT_EQ(hw.log, (std::vector<std::string>{"timer 120 1", "old 120 1"}));

  // LPT2 named; the settings name port 1: the fallback search finds the drive on port 2.
  hw.log.clear();
  hw.drivePort = 2;
  WriteBytes(dir.Path("kelpton.cfg"), "Port=1\n");
  r = Run({"lpt2"});
  EXPECT_EQ(config->PortUsable, (std::array<std::uint8_t, 7>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(config->DriveType, 1541);
  EXPECT_EQ(config->Port, 2);
  EXPECT_EQ(config->Device, 9);

  // A Windows environment disables every port, unless NONE came last.
  r = Run({}, {"windir=C:\\WINDOWS"});
  EXPECT_EQ(config->PortUsable, (std::array<std::uint8_t, 7>{}));
  EXPECT_TRUE(config->StartFlags & startflag::Windows);
  r = Run({"none"}, {"WinDir=x"});
  EXPECT_FALSE(config->StartFlags & startflag::Windows);
}

TEST_F(StartUpTest, DelayOptions) {
  Run({"d200"});
  EXPECT_EQ(config->OldRoutines, 1);
  EXPECT_EQ(config->Delay, 200);
  EXPECT_EQ(config->VLBDelay, 1);
  EXPECT_EQ(hw.log.front(), "old 200 1");
  hw.log.clear();
  Run({"v7"});  // V alone: no delay given, so the timer routines come back
  EXPECT_EQ(config->OldRoutines, 0);
  EXPECT_EQ(config->Delay, 120);
  EXPECT_EQ(config->VLBDelay, 1);
  EXPECT_EQ(hw.log.front(), "timer 120 1");
}

// Delays read from the settings file: the delay-loop routines clamp them, the timer routines
// leave them as they were, so they are written back unchanged.
TEST_F(StartUpTest, DelaysFromTheSettingsFileAreClampedOnlyForTheDelayLoopRoutines) {
  struct Case {
    const char* oldRoutines;
    const char* routines;
    int delay, vlbDelay;
  };
  for (const Case& c : {Case{"1", "old ", 2, 255}, Case{"0", "timer ", 1, 300}}) {
    hw.drivePort = 1;
    hw.log.clear();
    WriteBytes(dir.Path("kelpton.cfg"),
               std::string("Port=1\nDelay=1\nVLBDelay=300\nOldRoutines=") + c.oldRoutines + "\n");
    Run({});
    EXPECT_EQ(hw.log.front().rfind(c.routines, 0), 0u) << hw.log.front();
    EXPECT_EQ(config->Delay, c.delay);
    EXPECT_EQ(config->VLBDelay, c.vlbDelay);
    const std::string written = config->WriteSettings();
    EXPECT_NE(written.find("\nVLBDelay=" + std::to_string(c.vlbDelay) + "\n"), std::string::npos)
        << written;
  }
}

TEST_F(StartUpTest, Drive1571IsSwitchedToItsMode) {
  struct Hw71 : FakeHardware {
    std::uint16_t DetectConfigured(TConfig&) override { return 1571; }
  } hw71;
  WriteBytes(dir.Path("kelpton.cfg"), "Mode1571=256\n");
  config = std::make_unique<TConfig>();
  ASSERT_TRUE(RunConsolePhase({}, {}, *config, hw71).run);
  EXPECT_EQ(hw71.log.back(), "U0>M1");
}

}  // namespace
