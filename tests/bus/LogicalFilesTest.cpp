// The driver against virtual drives, for both routine sets and both cables (and two drives
// whose response times and spindle speed are drawn by the jitter setting): files on data
// channels, the command and error channels, the table of logical files and what goes over
// the bus for them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "support/SimBus.h"

namespace {

using Heard = sim::VirtualDrive::Heard;

struct Setup {
  bool old;
  sim::Wiring wiring;
  std::uint32_t jitterSeed = 0;
};

class BusFiles : public ::testing::TestWithParam<Setup> {
 protected:
  BusFiles() : bus(GetParam().wiring, {SimDrive{}}, GetParam().jitterSeed) {
    const std::uint8_t code = GetParam().wiring == sim::Wiring::X1541 ? cable::X1541 : cable::Orvelix;
    EXPECT_EQ(bus.Init(GetParam().old, code), 0x37A);
  }
  std::string ReadStatus() {
    std::string text;
    BusReadStatus(8, text);
    return text;
  }
  sim::VirtualDrive& Drive() { return *bus.machine->Drive(8); }
  SimBus bus;
};

TEST_P(BusFiles, ErrorChannelLineWithoutItsFinalReturn) {
  EXPECT_EQ(ReadStatus(), "73,CBM DOS V2.6 1541,00,00");
  EXPECT_EQ(GetStatus(), busstatus::Eoi);  // the carriage return came with EOI
  EXPECT_EQ(ReadStatus(), "00, OK,00,00");  // reading it to the end cleared it
}

TEST_P(BusFiles, WriteAndReadBackASequentialFile) {
  std::string data;
  for (int i = 0; i < 260; ++i) data += static_cast<char>(i * 7);  // two blocks, every bit pattern
  std::uint8_t sa = 2;
  BusOpen(2, 8, sa, "NOTES,S,W");
  ASSERT_EQ(GetStatus(), 0);
  EXPECT_EQ(sa, 0x62);  // the caller's variable carries the command bits
  BusWrite(2, data);
  ASSERT_EQ(GetStatus(), 0);
  BusClose(2);
  ASSERT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadStatus(), "00, OK,00,00");  // the open replaced the power-on message

  sa = 3;
  BusOpen(3, 8, sa, "NOTES,S,R");
  ASSERT_EQ(GetStatus(), 0);
  std::string back;
  for (int i = 0; i < 300; ++i) {
    back += static_cast<char>(BusReadByte(3));
    if (GetStatus() != 0) break;
  }
  EXPECT_EQ(GetStatus(), busstatus::Eoi);
  EXPECT_EQ(back, data);
  BusClose(3);
  EXPECT_EQ(ReadStatus(), "00, OK,00,00");
}

TEST_P(BusFiles, CommandChannelErrorsAndReset) {
  BusCommand(8, "S:NOTHING");
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_EQ(ReadStatus(), "01, FILES SCRATCHED,00,00");
  BusCommand(8, "X");
  EXPECT_EQ(ReadStatus(), "31,SYNTAX ERROR,00,00");

  double start = bus.machine->MachineSeconds();
  BusCommand(8, "I");
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_LT(bus.machine->MachineSeconds() - start, 1.5);
  EXPECT_EQ(ReadStatus(), "00, OK,00,00");

  start = bus.machine->MachineSeconds();
  BusCommand(8, "UI");
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_NEAR(bus.machine->MachineSeconds() - start, 5.0, 0.4);
  EXPECT_EQ(ReadStatus(), "73,CBM DOS V2.6 1541,00,00");
}

TEST_P(BusFiles, EmptyNameOpensWithoutTrafficButCloseIsSent) {
  ReadStatus();
  Drive().ForgetHeard();
  std::uint8_t sa = 5;
  BusOpen(4, 8, sa, "");
  EXPECT_EQ(GetStatus(), 0);
  EXPECT_TRUE(Drive().HeardBytes().empty());
  BusClose(4);
  EXPECT_EQ(GetStatus(), 0);
  const std::vector<Heard> expected = {{true, 0x28, false}, {true, 0xE5, false}, {true, 0x3F, false}};
  EXPECT_EQ(Drive().HeardBytes(), expected);
}

TEST_P(BusFiles, LastOfThreeBytesGoesWithEoiBeforeUnlisten) {
  std::uint8_t sa = 2;
  BusOpen(2, 8, sa, "#");
  ASSERT_EQ(GetStatus(), 0);
  Drive().ForgetHeard();
  BusRoutines().BusListen(8);
  BusRoutines().BusSecond(0x62);
  for (int b : {0x41, 0x42, 0x43}) BusRoutines().BusOut(static_cast<std::uint8_t>(b));
  BusRoutines().BusUnlisten();
  EXPECT_EQ(GetStatus(), 0);
  const std::vector<Heard> expected = {{true, 0x28, false}, {true, 0x62, false}, {false, 0x41, false},
                                       {false, 0x42, false}, {false, 0x43, true}, {true, 0x3F, false}};
  EXPECT_EQ(Drive().HeardBytes(), expected);
}

TEST_P(BusFiles, EleventhOpenIsRefusedAndChangesNothing) {
  std::uint8_t sa = 0;
  for (std::uint8_t f = 1; f <= 10; ++f) {
    sa = 2;
    BusOpen(f, 8, sa, "");
    ASSERT_EQ(GetStatus(), 0);
  }
  sa = 2;
  BusOpen(11, 8, sa, "");
  EXPECT_EQ(GetStatus(), busstatus::TooManyFiles);
  std::uint8_t dev = 0;
  EXPECT_EQ(BusRoutines().BusLookup(11, sa, dev), 0);
  EXPECT_EQ(GetStatus(), busstatus::FileNotOpen);
  EXPECT_EQ(BusRoutines().BusLookup(10, sa, dev), 10);
  BusOpen(0, 8, sa, "");
  EXPECT_EQ(GetStatus(), busstatus::FileZero);
  BusOpen(3, 8, sa, "");
  EXPECT_EQ(GetStatus(), busstatus::FileOpen);
}

TEST_P(BusFiles, MemoryReadIdentifiesTheDrive) {
  std::uint8_t sa = 15;
  BusOpen(15, 8, sa, "");
  BusWrite(15, std::string("M-R\xC4\xE5\x04", 6));
  ASSERT_EQ(GetStatus(), 0);
  std::string answer;
  for (int i = 0; i < 4; ++i) answer += static_cast<char>(BusReadByte(15) & 0x7F);
  EXPECT_EQ(GetStatus(), busstatus::Eoi);
  EXPECT_EQ(answer, "1541");
  BusClose(15);
}

std::string Name(const ::testing::TestParamInfo<Setup>& info) {
  return std::string(info.param.old ? "Old" : "Timer") +
         (info.param.wiring == sim::Wiring::X1541 ? "X1541" : "Orvelix") +
         (info.param.jitterSeed != 0 ? "Seed" + std::to_string(info.param.jitterSeed) : "");
}

INSTANTIATE_TEST_SUITE_P(BothSetsBothCables, BusFiles,
                         ::testing::Values(Setup{false, sim::Wiring::X1541}, Setup{false, sim::Wiring::Orvelix},
                                           Setup{true, sim::Wiring::X1541}, Setup{true, sim::Wiring::Orvelix}),
                         Name);
INSTANTIATE_TEST_SUITE_P(JitteredDrives, BusFiles,
                         ::testing::Values(Setup{false, sim::Wiring::X1541, 3}, Setup{true, sim::Wiring::Orvelix, 41}),
                         Name);

}  // namespace
