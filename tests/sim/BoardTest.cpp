// The drive's processor boards running uploaded code (assembled from tests/sim/asm/ at build
// time): jobs posted to the controller, an execute job that watches a whole turn of the disk
// through VIA2, a routine with its own handshake on the bus lines, code that runs wild; a
// 1571 in both its modes and on both sides; a 1581 running UC code that posts jobs and
// talks on its CIA.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asm6502/test_PostJob.h"
#include "asm6502/test_PostJob1581.h"
#include "asm6502/test_Revolution.h"
#include "asm6502/test_SendBytes.h"
#include "asm6502/test_SendBytes1581.h"
#include "asm6502/test_Side1571.h"
#include "asm6502/test_UserVectors.h"
#include "asm6502/test_Wild.h"
#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/disk/Gcr.h"
#include "sim/disk/Surface.h"
#include "sim/dos/Dos.h"
#include "support/Images.h"
#include "support/TempDir.h"

namespace {

// One drive at unit 8 (a 1541 unless told) on a fresh formatted disk (with `errors` as its
// error table when given), talked to with the timer routines over an X1541 cable; the
// parameter is the jitter seed (0: the nominal drive).
class Board : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void Attach(const std::string& errors = "") {
    path = dir.Path("board.img");
    ASSERT_TRUE(sim::dos::CreateFormattedImage(path, layout, "BOARD", "BD"));
    if (!errors.empty()) WriteBytes(path, ReadBytes(path) + errors);
    auto m = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
    if (GetParam() != 0) m->SetJitter(GetParam());
    std::string why;
    ASSERT_TRUE(m->AddDrive(8, model, path, why)) << why;
    machine = m.get();
    platform::InstallMachine(std::move(m));
    machine->RunFor(sim::Millis(1300));
    InstallTimerRoutines();
    ASSERT_NE(BusInit(1, cable::X1541), 0);
    std::uint8_t sa = 15;
    BusOpen(15, 8, sa, "");
    Command("I");
  }
  void TearDown() override {
    if (machine) {
      BusClose(15);
      SetStatus(0);
      platform::InstallMachine(nullptr);
    }
  }

  std::string Command(const std::string& text) {
    SetStatus(0);
    BusWrite(15, text);
    return Status();
  }
  std::string Status() {
    std::string line;
    for (int i = 0; i < 60; ++i) {
      const std::uint8_t b = BusReadByte(15);
      if (GetStatus() != 0 && GetStatus() != busstatus::Eoi) break;
      line += static_cast<char>(b);
      if (GetStatus() == busstatus::Eoi) break;
    }
    SetStatus(0);
    return line;
  }
  static std::string Address(std::uint16_t a) {
    return {static_cast<char>(a & 0xFF), static_cast<char>(a >> 8)};
  }
  void Upload(std::uint16_t at, const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 32) {
      const std::size_t k = std::min<std::size_t>(32, n - i);
      BusWrite(15, "M-W" + Address(static_cast<std::uint16_t>(at + i)) + static_cast<char>(k) +
                       std::string(reinterpret_cast<const char*>(bytes + i), k));
      ASSERT_EQ(GetStatus(), 0);
    }
  }
  std::string Peek(std::uint16_t at, int n) {
    BusWrite(15, "M-R" + Address(at) + static_cast<char>(n));
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(BusReadByte(15));
    SetStatus(0);
    return out;
  }
  // Starts the code and lets virtual time pass until it has returned (at most `limit`).
  bool Run(std::uint16_t at, sim::Ticks limit = sim::Millis(5000)) { return Run("M-E" + Address(at), limit); }
  bool Run(const std::string& command, sim::Ticks limit = sim::Millis(5000)) {
    BusWrite(15, command);
    const sim::Ticks end = machine->Now() + limit;
    while (machine->Now() < end) {
      machine->RunFor(sim::Millis(20));
      if (!machine->Drive(8)->RunningCode()) return true;
    }
    return false;
  }
  // Posts `job` for track/sector in the first slot of the queue and returns its result; a
  // 1581's code is started with "UC", as its routines are.
  int Job(std::uint8_t job, int track, int sector) {
    const bool d1581 = model == sim::dos::Model::D1581;
    const std::vector<std::uint8_t> header{static_cast<std::uint8_t>(track), static_cast<std::uint8_t>(sector)};
    Upload(d1581 ? 0x000B : 0x0006, header.data(), 2);
    if (d1581) {
      Upload(0x0500, asm6502::test_PostJob1581::kBytes, sizeof asm6502::test_PostJob1581::kBytes);
      Upload(asm6502::test_PostJob1581::at_job, &job, 1);
      if (!Run("UC")) return -1;
      return static_cast<std::uint8_t>(Peek(0x0002, 1)[0]);
    }
    Upload(0x0500, asm6502::test_PostJob::kBytes, sizeof asm6502::test_PostJob::kBytes);
    Upload(asm6502::test_PostJob::at_job, &job, 1);
    if (!Run(0x0500)) return -1;
    return static_cast<std::uint8_t>(Peek(0x0000, 1)[0]);
  }
  // The turn an execute job of Revolution.asm timed, in processor cycles (and its bytes).
  int TurnCycles(int track, int* bytes = nullptr) {
    Upload(0x0300, asm6502::test_Revolution::kBytes, sizeof asm6502::test_Revolution::kBytes);
    if (Job(0xE0, track, 0) != 1) return -1;
    const std::string r = Peek(0x0040, 16);
    const auto at = [&](int i) { return static_cast<std::uint8_t>(r[static_cast<std::size_t>(i)]); };
    if (bytes) *bytes = (at(0) | at(1) << 8) + 5 * at(2);
    return at(3) * 65537 + (at(12) | at(13) << 8) - (at(14) | at(15) << 8);
  }
  double NominalTurnMicros() const {
    return 200000.0 * 300000 / machine->Drive(8)->Dos().Mechanism().MilliRpm();
  }
  // The cable's RESET, held low and released; after the drives' self test, the start of
  // unit 8's status on a newly opened command channel.
  std::string ResetByCable() {
    machine->outb(0x37A, 0x00);
    machine->RunFor(sim::Millis(10));
    machine->outb(0x37A, 0x04);
    machine->RunFor(sim::Millis(1300));
    std::uint8_t sa = 15;
    BusOpen(15, 8, sa, "");
    return Status().substr(0, 3);
  }

  // The PC's side of SendBytes.asm's handshake, on the cable's lines (X1541: CLK is bit 1,
  // DATA bit 3; reading 1 = line low; bit 2 keeps the drives out of reset): `n` bytes.
  std::string ReceiveWithHandshake(int n) {
    const auto lines = [&] { return machine->inb(0x37A); };
    const auto until = [&](std::uint8_t mask, bool low) {
      for (int i = 0; i < 20000; ++i) {
        if (((lines() & mask) != 0) == low) return true;
      }
      return false;
    };
    std::string got;
    for (int k = 0; k < n; ++k) {
      machine->outb(0x37A, 0x04);  // DATA released: ready
      std::uint8_t value = 0;
      for (int b = 0; b < 8; ++b) {
        if (!until(0x02, true) || !until(0x02, false)) return got;
        if ((lines() & 0x08) == 0) value = static_cast<std::uint8_t>(value | 1 << b);
      }
      if (!until(0x02, true)) return got;
      machine->outb(0x37A, 0x04 | 0x08);  // DATA pulled: taken
      machine->RunFor(sim::Micros(200));
      got += static_cast<char>(value);
    }
    machine->outb(0x37A, 0x04);
    return got;
  }

  TempDir dir;
  std::string path;
  sim::dos::Model model = sim::dos::Model::D1541;
  sim::dos::Layout layout = sim::dos::Layout::D64;
  sim::SimMachine* machine = nullptr;
};

TEST_P(Board, ReadJobFillsItsBufferAndReportsErrorBytes) {
  std::string errors(683, '\x01');
  errors[3] = 5;  // 1/3: data checksum
  errors[4] = 9;  // 1/4: header checksum
  Attach(errors);
  EXPECT_EQ(Job(0x80, 18, 0), 1);
  const std::string bam = Peek(0x0300 + 0x90, 5);
  EXPECT_EQ(bam, "BOARD");
  EXPECT_EQ(Job(0x80, 1, 3), 5);
  EXPECT_EQ(Job(0x80, 1, 4), 9);
  EXPECT_EQ(Job(0x81, 1, 0), 0x0F);  // drive 1 does not exist
  EXPECT_EQ(Status(), "00, OK,00,00\r");  // the DOS answers after the code returned
}

TEST_P(Board, WriteJobReachesTheImage) {
  Attach();
  std::vector<std::uint8_t> data(256);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i ^ 0x5A);
  Upload(0x0300, data.data(), data.size());
  EXPECT_EQ(Job(0x90, 7, 2), 1);
  EXPECT_EQ(Job(0xA0, 7, 2), 1);  // verify
  const std::string image = ReadBytes(path);
  std::string expected(data.begin(), data.end());
  std::size_t block = 2;
  for (int t = 1; t < 7; ++t) block += static_cast<std::size_t>(sim::disk::SectorsOn(t));
  EXPECT_EQ(image.substr(256 * block, 256), expected);
}

// One turn of the disk seen through VIA2 by code in the drive: the bytes of a turn of each
// zone, and 200 ms of drive cycles.
TEST_P(Board, ExecuteJobWatchesOneTurnOfTheDisk) {
  Attach();
  const std::pair<int, int> cases[] = {{1, 7692}, {18, 7142}, {25, 6666}, {31, 6250}};
  for (const auto& [track, bytes] : cases) {
    Upload(0x0300, asm6502::test_Revolution::kBytes, sizeof asm6502::test_Revolution::kBytes);
    ASSERT_EQ(Job(0xE0, track, 0), 1) << "track " << track;
    const std::string r = Peek(0x0040, 16);
    const auto at = [&](int i) { return static_cast<std::uint8_t>(r[static_cast<std::size_t>(i)]); };
    const int count = at(0) | at(1) << 8;
    const int syncs = at(2);
    const int wraps = at(3);
    const int t0 = at(12) | at(13) << 8, t1 = at(14) | at(15) << 8;
    // Every sync mark of the format is forty one bits: five byte times without byte ready.
    const int seen = count + 5 * syncs;
    EXPECT_NEAR(seen, bytes, bytes / 100) << "track " << track;
    EXPECT_EQ(syncs, 2 * sim::disk::SectorsOn(track)) << "track " << track;
    const int cycles = wraps * 65537 + t0 - t1;
    EXPECT_NEAR(cycles, NominalTurnMicros(), NominalTurnMicros() / 100) << "track " << track;
  }
}

// U3..U8, and UC..UH as their other names, start the code at their vectors' addresses on
// every model: each entry of the jump table at $0500 notes which one ran.
TEST_P(Board, UserCommandsJumpThroughTheirVectors) {
  namespace code = asm6502::test_UserVectors;
  const std::pair<sim::dos::Model, sim::dos::Layout> drives[] = {
      {sim::dos::Model::D1541, sim::dos::Layout::D64},
      {sim::dos::Model::D1571, sim::dos::Layout::D71},
      {sim::dos::Model::D1581, sim::dos::Layout::D81}};
  for (const auto& [driveModel, diskLayout] : drives) {
    SCOPED_TRACE("model " + std::to_string(static_cast<int>(driveModel)));
    model = driveModel;
    layout = diskLayout;
    Attach();
    Upload(0x0500, code::kBytes, sizeof code::kBytes);
    const std::uint8_t none = 0;
    for (int n = 3; n <= 8; ++n) {
      for (const char name : {static_cast<char>('0' + n), static_cast<char>('A' + n - 1)}) {
        SCOPED_TRACE(std::string("U") + name);
        Upload(code::at_mark, &none, 1);
        ASSERT_TRUE(Run(std::string("U") + name));
        EXPECT_EQ(Peek(code::at_mark, 1), std::string(1, static_cast<char>(n)));
      }
    }
    EXPECT_EQ(Status(), "00, OK,00,00\r");
    BusClose(15);
  }
}

TEST_P(Board, RoutineSendsBytesWithItsOwnHandshake) {
  Attach();
  Upload(0x0500, asm6502::test_SendBytes::kBytes, sizeof asm6502::test_SendBytes::kBytes);
  BusWrite(15, "M-E" + Address(0x0500));
  EXPECT_EQ(ReceiveWithHandshake(8), "HELLO PC");
  for (int i = 0; i < 100 && machine->Drive(8)->RunningCode(); ++i) machine->RunFor(sim::Millis(1));
  EXPECT_FALSE(machine->Drive(8)->RunningCode());
  EXPECT_EQ(Command("UI+"), "00, OK,00,00\r");
}

// A drive whose code fails in the middle of sending its bytes: the PC's receive stops short,
// its next command to the drive ends with a bus status in bounded time, and the bus stays
// usable. After a power loss the drive is gone and a second drive still answers; a hung
// processor holds the lines until the cable's RESET, after which both drives answer.
TEST_P(Board, CodeThatFailsMidTransferEndsInABusStatus) {
  using Fault = sim::VirtualDrive::CodeFault;
  for (const Fault fault : {Fault::PowerLoss, Fault::Hang}) {
    Attach();
    std::string why;
    ASSERT_TRUE(sim::dos::CreateFormattedImage(dir.Path("second.d64"), sim::dos::Layout::D64, "SECOND", "SC"));
    ASSERT_TRUE(machine->AddDrive(9, sim::dos::Model::D1541, dir.Path("second.d64"), why)) << why;
    machine->RunFor(sim::Millis(1300));
    Upload(0x0500, asm6502::test_SendBytes::kBytes, sizeof asm6502::test_SendBytes::kBytes);
    machine->Drive(8)->FailCodeAfterLineChanges(fault, 40);  // in the second byte's bits
    BusWrite(15, "M-E" + Address(0x0500));
    EXPECT_EQ(ReceiveWithHandshake(8), "H");
    const sim::Ticks start = machine->Now();
    SetStatus(0);
    BusWrite(15, "UI+");
    EXPECT_NE(GetStatus(), 0);
    EXPECT_LT(machine->Now() - start, sim::Millis(5000));
    EXPECT_EQ(machine->Drive(8)->Dead(), fault == Fault::PowerLoss);
    SetStatus(0);
    if (fault == Fault::Hang) {
      EXPECT_EQ(ResetByCable(), "73,");  // both drives test themselves again
      BusClose(15);
    }
    std::uint8_t sa = 15;
    BusOpen(14, 9, sa, "");
    SetStatus(0);
    BusWrite(14, "I");
    EXPECT_EQ(GetStatus(), 0);
    BusClose(14);
    SetStatus(0);
    std::string status;
    BusReadStatus(9, status);
    EXPECT_EQ(status.substr(0, 3), "00,") << status;
    TearDown();
    machine = nullptr;
  }
}

// Code that jams the processor or loops for ever leaves the drive hung: the PC's next
// command ends with the bus's error in bounded time, and a reset brings the drive back.
TEST_P(Board, WildCodeEndsInABusErrorAndAResetRecovers) {
  Attach();
  const std::string before = ReadBytes(path);
  for (std::uint16_t at : {asm6502::test_Wild::at_jam, asm6502::test_Wild::at_loop}) {
    Upload(0x0500, asm6502::test_Wild::kBytes, sizeof asm6502::test_Wild::kBytes);
    Run(at, sim::Millis(200));  // a jammed processor stops, a loop goes on: the drive is hung
    EXPECT_TRUE(machine->Drive(8)->RunningCode() == (at == asm6502::test_Wild::at_loop));
    const sim::Ticks start = machine->Now();
    SetStatus(0);
    BusWrite(15, "UI+");
    EXPECT_NE(GetStatus(), 0);
    EXPECT_LT(machine->Now() - start, sim::Millis(5000));
    SetStatus(0);
    EXPECT_EQ(ResetByCable(), "73,");  // the drive tests itself again
  }
  EXPECT_EQ(ReadBytes(path), before);
}

// A 1571 in its own mode runs code at 2 MHz (VIA1's timer counts twice the cycles in a
// turn), reads the second side's tracks (36..70) with byte ready on VIA1's PA7 and writes
// them into the D71; back in 1541 mode it runs at 1 MHz.
TEST_P(Board, A1571RunsFastAndReadsAndWritesBothSides) {
  model = sim::dos::Model::D1571;
  layout = sim::dos::Layout::D71;
  Attach();
  EXPECT_EQ(Command("U0>M1"), "00, OK,00,00\r");
  int bytes = 0;
  EXPECT_NEAR(TurnCycles(1, &bytes), 2 * NominalTurnMicros(), NominalTurnMicros() / 50);
  EXPECT_NEAR(bytes, 7692, 77);
  for (const auto& [track, side] : {std::pair{5, 0}, std::pair{40, 1}}) {
    Upload(0x0300, asm6502::test_Side1571::kBytes, sizeof asm6502::test_Side1571::kBytes);
    ASSERT_EQ(Job(0xE0, track, 0), 1) << track;
    const std::string r = Peek(0x0040, 11);
    EXPECT_EQ(r[0] & 0x24, side == 1 ? 0x24 : 0x20) << track;  // 2 MHz, the side
    std::uint8_t header[8] = {};
    ASSERT_TRUE(sim::disk::DecodeGcr(reinterpret_cast<const std::uint8_t*>(r.data() + 1), 10, header)) << track;
    EXPECT_EQ(header[0], 0x08);
    EXPECT_EQ(header[3], track);  // the headers of the second side carry 36..70
  }
  std::vector<std::uint8_t> data(256);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 3);
  Upload(0x0300, data.data(), data.size());
  EXPECT_EQ(Job(0x90, 40, 2), 1);
  const auto block = static_cast<std::size_t>(sim::dos::LayoutOf(layout).BlockIndex(40, 2));
  EXPECT_EQ(ReadBytes(path).substr(256 * block, 256), std::string(data.begin(), data.end()));
  EXPECT_EQ(Command("U0>M0"), "00, OK,00,00\r");
  EXPECT_NEAR(TurnCycles(1), NominalTurnMicros(), NominalTurnMicros() / 100);
}

// A 1581 runs what "UC" starts at $0500: jobs posted there go through its controller, with
// the time a track takes to come into the cache; its code talks on the CIA's bus port.
TEST_P(Board, A1581RunsUcCodeThatPostsJobsAndTalksOnItsCia) {
  model = sim::dos::Model::D1581;
  layout = sim::dos::Layout::D81;
  Attach();
  const sim::Ticks start = machine->Now();
  EXPECT_EQ(Job(0x80, 10, 0), 0);
  EXPECT_GE(machine->Now() - start, sim::Millis(200));  // a turn for the track, at least
  EXPECT_EQ(Job(0x80, 40, 0), 0);
  EXPECT_EQ(Peek(0x0304, 5), "BOARD");
  EXPECT_EQ(Job(0x80, 81, 0), 2);
  std::vector<std::uint8_t> data(256);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(255 - i);
  Upload(0x0300, data.data(), data.size());
  EXPECT_EQ(Job(0x90, 3, 1), 0);
  const auto block = static_cast<std::size_t>(sim::dos::LayoutOf(layout).BlockIndex(3, 1));
  EXPECT_EQ(ReadBytes(path).substr(256 * block, 256), std::string(data.begin(), data.end()));
  EXPECT_EQ(Status(), "00, OK,00,00\r");

  Upload(0x0500, asm6502::test_SendBytes1581::kBytes, sizeof asm6502::test_SendBytes1581::kBytes);
  BusWrite(15, "UC");
  EXPECT_EQ(ReceiveWithHandshake(8), "HELLO PC");
  for (int i = 0; i < 100 && machine->Drive(8)->RunningCode(); ++i) machine->RunFor(sim::Millis(1));
  EXPECT_FALSE(machine->Drive(8)->RunningCode());
  EXPECT_EQ(Command("UI+"), "00, OK,00,00\r");
}

INSTANTIATE_TEST_SUITE_P(NominalAndJittered, Board, ::testing::Values(0u, 3u, 41u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                           return seed.param == 0 ? std::string("Nominal") : "Seed" + std::to_string(seed.param);
                         });

}  // namespace
