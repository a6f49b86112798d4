// The virtual drive's DOS on its own (no bus): what it answers on the error channel, what
// identification reads from its memory, block commands, error bytes and write protection.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sim/dos/Dos.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

using namespace sim::dos;

// Reads channel 15 to its end, as the bus would.
std::string Talk(Dos& dos, std::uint8_t channel, std::size_t max = 300) {
  std::string out;
  for (std::size_t i = 0; i < max; ++i) {
    sim::Ticks work = 0;
    const TalkByte b = dos.NextTalk(channel, work);
    if (!b.present) break;
    out += static_cast<char>(b.value);
    dos.TalkAccepted(channel);
    if (b.last) break;
  }
  return out;
}

std::string Command(Dos& dos, const std::string& text) {
  dos.Open(15, text);
  return Talk(dos, 15);
}

struct Drive {
  explicit Drive(Model model = Model::D1541, Layout layout = Layout::D64) {
    path = dir.Path("disk.img");
    EXPECT_TRUE(CreateFormattedImage(path, layout, "DOS TEST", "DT"));
    Open(model);
  }
  void Open(Model model) {
    auto disk = std::make_unique<DiskImage>();
    EXPECT_TRUE(disk->Open(path));
    dos = std::make_unique<Dos>(model, 8, std::move(disk));
    dos->PowerOn();
  }
  TempDir dir;
  std::string path;
  std::unique_ptr<Dos> dos;
};

TEST(Dos, PowerOnMessageNamesTheModel) {
  const std::pair<Model, const char*> cases[] = {
      {Model::D1541, "73,CBM DOS V2.6 1541,00,00\r"},
      {Model::D1571, "73,CBM DOS V3.0 1571,00,00\r"},
      {Model::D1581, "73,COPYRIGHT CBM DOS V10 1581,00,00\r"},
  };
  for (const auto& [model, line] : cases) {
    Drive d(model, model == Model::D1581 ? Layout::D81 : Layout::D64);
    EXPECT_EQ(Talk(*d.dos, 15), line);
    EXPECT_EQ(Talk(*d.dos, 15), "00, OK,00,00\r");
  }
}

TEST(Dos, IdentificationBytesWhereDetectionReadsThem) {
  struct Case {
    Model model;
    std::string at0xA6E7, at0xE5C4;
  };
  const Case cases[] = {{Model::D1541, "", "1541"}, {Model::D1570, "", "1570"},
                        {Model::D1571, "", "1571"}, {Model::D1581, "1581", ""}};
  for (const Case& c : cases) {
    Drive d(c.model, c.model == Model::D1581 ? Layout::D81 : Layout::D64);
    auto read4 = [&](std::uint16_t a) {
      std::string s;
      for (int i = 0; i < 4; ++i) s += static_cast<char>(d.dos->Memory().Read(static_cast<std::uint16_t>(a + i)) & 0x7F);
      return s;
    };
    if (!c.at0xA6E7.empty()) {
      EXPECT_EQ(read4(0xA6E7), c.at0xA6E7);
    } else {
      EXPECT_NE(read4(0xA6E7), "1581");
    }
    if (!c.at0xE5C4.empty()) {
      EXPECT_EQ(read4(0xE5C4), c.at0xE5C4);
    }
    // The same through the command channel, answered in place of the status: the four
    // bytes of memory as they are.
    std::string raw;
    for (std::uint16_t a = 0xA6E7; a < 0xA6EB; ++a)
      raw += static_cast<char>(d.dos->Memory().Read(a));
    EXPECT_EQ(Command(*d.dos, std::string("M-R\xE7\xA6\x04", 6)), raw);
  }
}

TEST(Dos, BlockReadWriteThroughABufferChannel) {
  Drive d;
  d.dos->Open(2, "#");
  EXPECT_EQ(Talk(*d.dos, 15), "00, OK,00,00\r");
  Command(*d.dos, "B-P 2 0");
  for (int i = 0; i < 256; ++i) d.dos->Receive(2, static_cast<std::uint8_t>(255 - i), false);
  EXPECT_EQ(Command(*d.dos, "U2 2 0 1 0"), "00, OK,00,00\r");
  EXPECT_EQ(static_cast<std::uint8_t>(ReadBytes(d.path)[0]), 255);
  EXPECT_EQ(Command(*d.dos, "U1:2,0,18,0"), "00, OK,00,00\r");
  const std::string bam = Talk(*d.dos, 2, 256);
  ASSERT_EQ(bam.size(), 256u);
  EXPECT_EQ(bam.substr(0x90, 8), "DOS TEST");
  EXPECT_EQ(Command(*d.dos, "U1 2 0 36 0"), "66,ILLEGAL TRACK OR SECTOR,36,00\r");
  EXPECT_EQ(Command(*d.dos, "B-A 0 1 0"), "00, OK,00,00\r");
  EXPECT_EQ(Command(*d.dos, "B-A 0 1 0"), "65,NO BLOCK,01,01\r");  // taken: the next free one
  EXPECT_EQ(Command(*d.dos, "B-F 0 1 0"), "00, OK,00,00\r");
  EXPECT_EQ(Command(*d.dos, "B-A 0 1 0"), "00, OK,00,00\r");
}

// Each error byte is recorded on the disk's surface as its damage; the DOS reports the
// numbered error for that block, its neighbours read cleanly, and a written block that reads
// back cleanly loses its error byte in the file.
TEST(Dos, ErrorBytesOfTheImageAreReadErrors) {
  TempDir dir;
  const std::string path = dir.Path("errors.d64");
  ASSERT_TRUE(CreateFormattedImage(path, Layout::D64, "BAD", "BD"));
  std::string bytes = ReadBytes(path);
  bytes.append(683, '\x01');
  bytes[174848 + 357] = '\x05';  // 18/0: data checksum error
  // Error byte and the block of track 1 that carries it; the block after each is clean.
  const std::tuple<int, int, const char*> cases[] = {
      {2, 2, "20,READ ERROR,01,02\r"}, {3, 4, "21,READ ERROR,01,04\r"},
      {4, 6, "22,READ ERROR,01,06\r"}, {5, 8, "23,READ ERROR,01,08\r"},
      {9, 10, "27,READ ERROR,01,10\r"}, {11, 12, "29, DISK ID MISMATCH,01,12\r"}};
  for (const auto& [code, sector, line] : cases) bytes[174848 + static_cast<std::size_t>(sector)] = static_cast<char>(code);
  WriteBytes(path, bytes);
  auto disk = std::make_unique<DiskImage>();
  ASSERT_TRUE(disk->Open(path));
  Dos dos(Model::D1541, 8, std::move(disk));
  dos.PowerOn();
  dos.Open(2, "#");
  EXPECT_EQ(Command(dos, "U1 2 0 18 0"), "23,READ ERROR,18,00\r");
  for (const auto& [code, sector, line] : cases) {
    EXPECT_EQ(Command(dos, "U1 2 0 1 " + std::to_string(sector)), line);
    EXPECT_EQ(Command(dos, "U1 2 0 1 " + std::to_string(sector + 1)).substr(0, 6), "00, OK");
  }
  EXPECT_EQ(Command(dos, "I"), "23,READ ERROR,18,00\r");
  EXPECT_EQ(Command(dos, "U2 2 0 1 8"), "00, OK,00,00\r");
  EXPECT_EQ(Command(dos, "U2 2 0 1 2"), "20,READ ERROR,01,02\r");
  EXPECT_EQ(Command(dos, "U1 2 0 1 8"), "00, OK,00,00\r");
  const std::string after = ReadBytes(path);
  EXPECT_EQ(after[174848 + 8], 1);
  EXPECT_EQ(after[174848 + 2], 2);
}

// A G64 written by cc1541 is a disk like any other: every file reads back byte for byte.
TEST(Dos, FilesOfACc1541G64ReadBackWhole) {
  if (std::system("command -v cc1541 >/dev/null 2>&1") != 0) GTEST_SKIP() << "cc1541 is not installed";
  TempDir dir;
  std::vector<std::string> files;
  std::string cmd = "cd '" + dir.Path("") + "' && cc1541 -q -n G64 -i GG";
  for (std::size_t n : {1u, 254u, 5000u, 30000u}) {
    std::string data(n, '\0');
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i * 11 + n);
    const std::string name = "f" + std::to_string(n);
    WriteBytes(dir.Path(name), data);
    cmd += " -f " + name + " -w " + name;
    files.push_back(data);
  }
  ASSERT_EQ(std::system((cmd + " -g disk.g64 disk.d64").c_str()), 0);
  auto disk = std::make_unique<DiskImage>();
  ASSERT_TRUE(disk->Open(dir.Path("disk.g64")));
  EXPECT_TRUE(disk->IsG64());
  Dos dos(Model::D1541, 8, std::move(disk));
  dos.PowerOn();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string name = "F" + std::to_string(files[i].size());
    dos.Open(2, name);
    EXPECT_EQ(Talk(dos, 2, 40000), files[i]) << name;
    dos.Close(2);
  }
}

TEST(Dos, ReadOnlyImageIsAWriteProtectedDisk) {
  Drive d;
  ::chmod(d.path.c_str(), 0444);
  d.Open(Model::D1541);
  const std::string before = ReadBytes(d.path);
  d.dos->Open(2, "FILE,S,W");
  EXPECT_EQ(Talk(*d.dos, 15), "26, WRITE PROTECT ON,00,00\r");
  EXPECT_EQ(Command(*d.dos, "N:NEW,ID").substr(0, 20), "26, WRITE PROTECT ON");
  EXPECT_EQ(ReadBytes(d.path), before);
}

TEST(Dos, FileCommands) {
  Drive d;
  auto save = [&](const std::string& name, const std::string& data) {
    d.dos->Open(3, name);
    for (char c : data) d.dos->Receive(3, static_cast<std::uint8_t>(c), false);
    d.dos->Close(3);
  };
  auto load = [&](const std::string& name) {
    d.dos->Open(3, name);
    std::string data = Talk(*d.dos, 3, 100000);
    d.dos->Close(3);
    return data;
  };
  const std::string big(1000, 'b');
  save("ONE,P,W", "first");
  save("TWO,S,W", big);
  EXPECT_EQ(load("ONE"), "first");
  EXPECT_EQ(load("TWO,S"), big);
  d.dos->Open(3, "ONE,P,W");
  EXPECT_EQ(Talk(*d.dos, 15), "63, FILE EXISTS,00,00\r");
  save("@0:ONE,P,W", "second");
  EXPECT_EQ(load("ONE"), "second");
  d.dos->Open(3, "TWO,P");
  EXPECT_EQ(Talk(*d.dos, 15), "64, FILE TYPE MISMATCH,00,00\r");
  EXPECT_EQ(Command(*d.dos, "C:THREE=ONE,TWO"), "00, OK,00,00\r");
  EXPECT_EQ(load("THREE"), "second" + big);
  EXPECT_EQ(Command(*d.dos, "R:FOUR=THREE"), "00, OK,00,00\r");
  EXPECT_EQ(Command(*d.dos, "R:FOUR=ONE"), "63, FILE EXISTS,00,00\r");
  EXPECT_EQ(load("F*"), "second" + big);
  EXPECT_EQ(Command(*d.dos, "S:T*,ONE"), "01, FILES SCRATCHED,02,00\r");
  d.dos->Open(3, "ONE");
  EXPECT_EQ(Talk(*d.dos, 15), "62, FILE NOT FOUND,00,00\r");
  EXPECT_EQ(Command(*d.dos, "V"), "00, OK,00,00\r");
  EXPECT_EQ(Command(*d.dos, "N:EMPTY"), "00, OK,00,00\r");
  d.dos->Open(3, "FOUR");
  EXPECT_EQ(Talk(*d.dos, 15), "62, FILE NOT FOUND,00,00\r");
}

// A name with a shifted space inside (as disks hide a ",8,1" behind the name) keeps its
// bytes, and a pattern meets the first shifted space as the end of the name.
TEST(Dos, AShiftedSpaceInsideANameEndsItForPatterns) {
  Drive d;
  const std::string name = "AB\xA0" "CD";
  d.dos->Open(3, name + ",P,W");
  d.dos->Receive(3, 'x', false);
  d.dos->Close(3);
  for (const std::string& pattern : {std::string("AB"), name, std::string("A*")}) {
    d.dos->Open(3, pattern);
    EXPECT_EQ(Talk(*d.dos, 3), "x") << pattern;
    d.dos->Close(3);
  }
  d.dos->Open(3, "AB?CD");
  EXPECT_EQ(Talk(*d.dos, 15), "62, FILE NOT FOUND,00,00\r");
  d.dos->Close(3);
  EXPECT_EQ(Command(*d.dos, "S:" + name), "01, FILES SCRATCHED,01,00\r");
}

TEST(Dos, ClosingTheCommandChannelClosesEveryFile) {
  Drive d;
  d.dos->Open(3, "KEPT,S,W");
  d.dos->Receive(3, 'x', false);
  d.dos->Open(15, "");
  d.dos->Close(15);
  d.dos->Open(4, "KEPT");
  EXPECT_EQ(Talk(*d.dos, 4), "x");  // written and closed properly by the close of 15
}

TEST(Dos, SyntaxAndResetCommands) {
  Drive d;
  Talk(*d.dos, 15);
  EXPECT_EQ(Command(*d.dos, std::string(42, 'I')), "32,SYNTAX ERROR,00,00\r");
  EXPECT_EQ(Command(*d.dos, "Q"), "31,SYNTAX ERROR,00,00\r");
  EXPECT_EQ(Command(*d.dos, "UI+"), "00, OK,00,00\r");
  EXPECT_FALSE(d.dos->TakeResetRequest());
  EXPECT_EQ(Command(*d.dos, "U:"), "73,CBM DOS V2.6 1541,00,00\r");
  EXPECT_TRUE(d.dos->TakeResetRequest());
}

TEST(Dos, A1571SwitchesToItsOwnModeOnCommand) {
  Drive d(Model::D1571, Layout::D71);
  d.dos->Open(2, "#");
  EXPECT_EQ(Command(*d.dos, "U1 2 0 53 0").substr(0, 2), "66");  // starts as a 1541
  EXPECT_EQ(Command(*d.dos, "U0>M1"), "00, OK,00,00\r");
  EXPECT_EQ(Command(*d.dos, "U1 2 0 53 0"), "00, OK,00,00\r");
}

}  // namespace
