#include <gtest/gtest.h>

#include <sstream>

#include "config/CommandLine.h"
#include "config/Config.h"
#include "config/KeyBindings.h"
#include "support/Images.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ConfigFile, WritesTheTwentyFourLinesInOrder) {
  TConfig c;
  c.ProgramDir = "/opt/k/";
  c.PathVirt = c.PathTape = c.PathDos = "/opt/k/";
  c.HelpFile = "/opt/k/kelpton.hlp";
  c.ResFile = "/opt/k/kelpton.xxx";
  c.ListName = "/opt/k/files.lst";
  const std::vector<std::string> expected = {
      "Version=1.25", "Device=8", "Port=1", "Cable=0", "PathVirt=/opt/k/", "PathTape=/opt/k/",
      "PathDos=/opt/k/", "DiskMode=0", "Speed=1", "ScreenMode=256",
      "HelpFile=/opt/k/kelpton.hlp", "ResFile=/opt/k/kelpton.xxx", "ListName=/opt/k/files.lst",
      "SortList=1", "Mode1571=0", "ShowDialog=1", "IncludeError=0", "Track40Mode=0",
      "OldRoutines=0", "Delay=120", "VLBDelay=1", "KeyOff=1", "AutoTest=0",
      "FullWidth=0"};  // our own key, last: a program that does not know it skips it
  EXPECT_EQ(Lines(c.WriteSettings()), expected);
}

TEST(ConfigFile, ReadingEdgeCases) {
  TConfig c;
  int pathBroadcasts = 0;
  c.OnPathChanged = [&](MediumKind) { ++pathBroadcasts; };
  c.ReadSettings(
      "Version=9.99\r\n"
      "Port =3\r\n"              // a blank before '=' makes another key
      "Cable=  1  \r\n"          // blanks around the value go
      "FullDisk=3\r\n"           // an old name for DiskMode
      "Mode1571=1\r\n"
      "ShowDialog=7\r\n"
      "PathVirt= /data/d64 \r\n"
      "PathDos=/data/pc/\r\n"
      "Speed=abc\r\n"            // not a number: 0
      "Device=9\r\nDevice=10\r\n"  // the last one wins
      "no equals sign here\r\n"
      "ResFile=/x/kelptond.res\r\r\n"  // every carriage return at the end is line end
      "HelpFile=/x/k.hlp\r \r\n"        // and so are blanks between them
      "Delay=0\r\n"
      "Track40Mode=80\r\n"
      "FullWidth=2\r\n");
  EXPECT_EQ(c.Port, 1);
  EXPECT_EQ(c.Cable, 1);
  EXPECT_EQ(c.DiskMode, 3);
  EXPECT_EQ(c.Mode1571, 256);
  EXPECT_EQ(c.ShowDialog, 1);
  EXPECT_EQ(c.PathVirt, "/data/d64/");
  EXPECT_EQ(c.PathDos, "/data/pc/");
  EXPECT_EQ(pathBroadcasts, 2);
  EXPECT_EQ(c.Speed, 0);
  EXPECT_EQ(c.Device, 10);
  EXPECT_EQ(c.ResFile, "/x/kelptond.res");
  EXPECT_EQ(c.HelpFile, "/x/k.hlp");
  EXPECT_EQ(c.LanguageState(), 3);
  EXPECT_EQ(c.Delay, 120);
  EXPECT_EQ(c.DriveModeWord(), 0x50);
  EXPECT_EQ(c.FullWidth, 1);
  const std::string written = c.WriteSettings();
  EXPECT_NE(written.find("\nDiskMode=3\n"), std::string::npos);
  EXPECT_EQ(written.find("FullDisk"), std::string::npos);
  EXPECT_NE(written.find("\nMode1571=256\n"), std::string::npos);
  EXPECT_NE(written.find("\nPathVirt=/data/d64/\n"), std::string::npos);
  TConfig again;
  again.ReadSettings(written);
  EXPECT_EQ(again.WriteSettings(), written) << "saving twice changes nothing";
}

TEST(ConfigFile, CommandLineDelaysWinOverTheFileButNotItsRoutineChoice) {
  TConfig c;
  ASSERT_EQ(ParseCommandLine({"d200"}, c).action, CommandLineResult::Action::Run);
  EXPECT_EQ(c.OldRoutines, 1);
  c.ReadSettings("Delay=50\nVLBDelay=300\nOldRoutines=0\n");
  EXPECT_EQ(c.Delay, 200);
  EXPECT_EQ(c.OldRoutines, 0);
  c.SetDelays(1, 300);
  EXPECT_EQ(c.Delay, 2);
  EXPECT_EQ(c.VLBDelay, 255);
}

TEST(ConfigFile, Setters) {
  TConfig c;
  std::vector<std::pair<int, int>> selected;
  c.OnPortSelected = [&](int port, int cable) { selected.emplace_back(port, cable); };
  c.SetPort(9);
  EXPECT_EQ(c.Port, 1);
  c.SetCable(5);
  EXPECT_EQ(c.Cable, 0);
  c.PortUsable[2] = 0;
  c.SetPort(2);  // not usable: stored, not selected
  EXPECT_EQ(c.Port, 2);
  EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}}));
  c.SetDevice(12);
  EXPECT_EQ(c.Device, 8);
  c.SetDevice(11);
  EXPECT_EQ(c.Device, 11);
  c.SetPath(MediumKind::PcContainers, "/nowhere");  // not a path kind
  c.SetPath(MediumKind::Tape, "  ");
  EXPECT_EQ(c.PathTape, "");
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string> args;
    CommandLineResult::Action action;
    std::array<std::uint8_t, 7> ports;
  };
  using A = CommandLineResult::Action;
  const Case cases[] = {
      {{}, A::Run, {0, 1, 1, 1, 1, 1, 1}},
      {{"lpt2"}, A::Run, {0, 0, 1, 0, 0, 0, 0}},
      {{"-LPT1"}, A::Run, {0, 1, 0, 0, 0, 0, 0}},
      {{"/378"}, A::Run, {0, 0, 0, 0, 0, 1, 0}},
      {{"lpt1", "3bc"}, A::Run, {0, 0, 0, 0, 1, 0, 0}},
      {{"none"}, A::Run, {0, 0, 0, 0, 0, 0, 0}},
      {{"?"}, A::Usage, {0, 1, 1, 1, 1, 1, 1}},
      {{"-h"}, A::Usage, {0, 1, 1, 1, 1, 1, 1}},
      {{"/Help"}, A::Usage, {0, 1, 1, 1, 1, 1, 1}},
      {{"--LPT1"}, A::Unknown, {0, 1, 1, 1, 1, 1, 1}},
      {{"xyz"}, A::Unknown, {0, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    TConfig config;
    const CommandLineResult r = ParseCommandLine(c.args, config);
    EXPECT_EQ(r.action, c.action) << ::testing::PrintToString(c.args);
    EXPECT_EQ(config.PortUsable, c.ports) << ::testing::PrintToString(c.args);
  }
  TConfig config;
  EXPECT_EQ(ParseCommandLine({"--LPT1"}, config).unknown, "--LPT1");
  EXPECT_NE(UsageText().find("                  none   use no port\n"), std::string::npos);
}

CommandTable SmallTable() {
  CommandTable t;
  t.keys = {{"F4", 0x3E00}, {"F5", 0x3F00}, {"ALTC", 0x2E00}};
  t.commands = {{"VIEW", 4001}, {"IMAGE2PC", 143}, {"FORMAT", 2102}};
  return t;
}

TEST(KeyBindings, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"# comment\nabc\nIMAGE2PC F5 copy", "missing \",\" in kelpton.key: line 3"},
      {"IMAGE2PC,F5 copy", "missing \",\" in kelpton.key: line 1"},
      {"NOSUCH,F5,x", "unknown command (NOSUCH) in kelpton.key: line 1"},
      {"IMAGE2PC,F99,x", "unknown keycode (F99) in kelpton.key: line 1"},
      {"\n\nIMAGE2PC,F5,", "missing description in kelpton.key: line 3"},
  };
  for (const Case& c : cases) {
    TConfig config;
    EXPECT_EQ(ReadKeyBindings(c.text, SmallTable(), config), c.error) << c.text;
  }
}

TEST(KeyBindings, BindingsGroupsAndCase) {
  TConfig config;
  ASSERT_EQ(ReadKeyBindings(" image2pc , f5 , F5, copy\r\nview,F4,F4\r\nformat,altc,   \n",
                            SmallTable(), config),
            "");
  const TKeyBinding* b = config.KeyBindings.get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Command, 143);
  EXPECT_EQ(b->KeyCode, 0x3F00);
  EXPECT_EQ(b->Description, "F5, copy");
  const std::uint16_t viewCommands[] = {126, 149, 177, 105, 198};
  for (std::uint16_t command : viewCommands) {
    b = b->Next.get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Command, command);
    EXPECT_EQ(b->KeyCode, 0);  // the group key works through the panels
    EXPECT_EQ(b->Description, "F4");
  }
  EXPECT_EQ(config.GroupKeys[1], 0x3E00);
  b = b->Next.get();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Command, 2102);
  EXPECT_EQ(b->Description, "");  // blanks only: an empty hint
  EXPECT_EQ(b->Next, nullptr);
}

TEST(KeyBindings, CommandTableRecords) {
  const std::string bytes = BuildCommandTable(SmallTable());
  ASSERT_EQ(bytes.size(), 18u * 8);
  auto table = ParseCommandTable(bytes);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->commands, SmallTable().commands);
  EXPECT_FALSE(ParseCommandTable(bytes.substr(0, 18 * 7)));  // shorter than announced
  EXPECT_FALSE(ParseCommandTable(""));
  EXPECT_EQ(LookupName("\a image2pc \a", table->commands), 143);
  EXPECT_EQ(LookupName("IMAGE", table->commands), 0);

  // The table the build makes holds every command and key name the sample file mentions.
  auto shipped = ParseCommandTable(ReadBytes(std::string(KELPTON_BIN_DIR) + "/kelpton.cmd"));
  ASSERT_TRUE(shipped);
  EXPECT_EQ(LookupName("quit", shipped->commands), 1);
  EXPECT_EQ(LookupName("altx", shipped->keys), 0x2D00);
  TConfig config;
  EXPECT_EQ(ReadKeyBindings("IMAGE2PC,F5,F5\nDRIVE2IMAGE,SHIFTF5,S\nVIEW,F4,F4\nFORMAT,CTRLF,C\n",
                            *shipped, config),
            "");
}

}  // namespace
