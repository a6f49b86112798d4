// What the driver reports when nobody answers, when the cable is wired otherwise, when a
// drive stops answering in the middle of a transfer or hangs between bytes; and that a run is
// reproducible.
#include <gtest/gtest.h>

#include <functional>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "support/SimBus.h"

namespace {

// The time from LISTEN to status 0x31 with nobody on the bus. The timer routines wait for a
// listener in their short window (about 2 ms). The delay-loop routines take theirs from the
// Delay setting D: the ATN command's DelayLong(4) (1,024 ticks), then D/2 and 2D before
// looking at DATA, then 2D of the release, each wait a byte's worth of ticks split into
// delays of at most 127 (D = 120: 1,024 + 60 + 2 x 112 + 2 x 112 ticks; D = 40: 1,024 + 20 +
// 80 + 80 ticks), plus the port accesses.
struct NoDevice {
  bool old;
  std::uint16_t delay;
  double seconds;
  double within;
};

TEST(BusFailure, NoDeviceGives0x31AfterItsRoutineSetsWait) {
  const NoDevice cases[] = {
      {false, 0, 0.0022, 0.0006},
      {true, 120, 1532 / 1193182.0, 0.00006},
      {true, 40, 1204 / 1193182.0, 0.00006},
  };
  for (const NoDevice& c : cases) {
    SimBus bus(sim::Wiring::X1541, {});
    ASSERT_NE(bus.Init(c.old), 0);
    if (c.old) BusRoutines().SetDelay(c.delay);
    const double start = bus.machine->MachineSeconds();
    BusRoutines().BusListen(8);
    const double took = bus.machine->MachineSeconds() - start;
    EXPECT_EQ(GetStatus(), busstatus::NotPresent) << "old routines " << c.old << " delay " << c.delay;
    EXPECT_NEAR(took, c.seconds, c.within) << "old routines " << c.old << " delay " << c.delay;
  }
}

TEST(BusFailure, OnlyTheRightCableFindsTheDrive) {
  for (sim::Wiring wiring : {sim::Wiring::X1541, sim::Wiring::Orvelix}) {
    for (bool old : {false, true}) {
      for (std::uint8_t code : {cable::Orvelix, cable::X1541}) {
        SimBus bus(wiring);
        bus.Init(old, code);
        std::string text;
        BusReadStatus(8, text);
        const bool right = (code == cable::X1541) == (wiring == sim::Wiring::X1541);
        if (right) {
          EXPECT_EQ(text, "73,CBM DOS V2.6 1541,00,00");
        } else {
          EXPECT_EQ(text, "");
          EXPECT_NE(GetStatus(), 0);
          EXPECT_NE(GetStatus(), busstatus::Eoi);
        }
      }
    }
  }
}

TEST(BusFailure, PortWithoutBiosEntryOrEchoIsNotUsed) {
  SimBus bus;
  InstallTimerRoutines();
  EXPECT_EQ(BusInit(2, cable::X1541), 0);      // LPT2 has no address
  EXPECT_EQ(BusInit(0x278, cable::X1541), 0);  // nothing answers there
  EXPECT_EQ(BusInit(0x378, cable::X1541), 0x37A);
}

// Opens `name` on drive 8, lets `fault` arm the drive, then reads up to three bytes or sends
// LISTEN, the secondary address, up to three bytes (0x00, 0x11, 0x22) and UNLISTEN, each step
// only while the status stays 0. Returns the status the transfer ended with; every broken
// transfer must end within 15 virtual seconds.
std::uint8_t BrokenTransfer(bool old, bool reading, const char* name,
                            const std::function<void(sim::VirtualDrive&)>& fault) {
  SimBus bus;
  bus.Init(old);
  std::uint8_t sa = 3;
  BusOpen(3, 8, sa, name);
  EXPECT_EQ(GetStatus(), 0);
  fault(*bus.machine->Drive(8));
  const double start = bus.machine->MachineSeconds();
  if (reading) {
    for (int i = 0; i < 3 && GetStatus() == 0; ++i) BusReadByte(3);
  } else {
    BusRoutines().BusListen(8);
    BusRoutines().BusSecond(0x63);
    for (int b : {0x00, 0x11, 0x22}) {
      if (GetStatus() == 0) BusRoutines().BusOut(static_cast<std::uint8_t>(b));
    }
    if (GetStatus() == 0) BusRoutines().BusUnlisten();
  }
  EXPECT_LT(bus.machine->MachineSeconds() - start, 15.0);
  return GetStatus();
}

// A drive that loses power after a given number of bits, in the middle of a write and in
// the middle of a read. Each case ends with the code of the wait that was missed.
struct Dying {
  bool old;
  bool reading;
  const char* name;
  int bits;
  std::uint8_t expected;
};

TEST(BusFailure, DriveStoppingMidTransferEndsWithTheRightCode) {
  const Dying cases[] = {
      {false, false, "#", 8 + 8 + 4, busstatus::ByteNotAccepted},  // in the bits of the first data byte
      {true, false, "#", 8 + 8 + 4, busstatus::OldNotAccepted},
      // All eight bits of 0x00 taken, no frame acknowledge: the PC's own last 0 bit must
      // not pass for the listener's acknowledgement.
      {false, false, "#", 8 + 8 + 8, busstatus::ByteNotAccepted},
      {true, false, "#", 8 + 8 + 8, busstatus::OldNotAccepted},
      {false, true, "#", 8 + 8 + 3, busstatus::BitNoEnd},  // talker gone in a bit
      {true, true, "#", 8 + 8 + 3, busstatus::EoiSilent},  // old: "bit did not end"
      // Gone as it starts the first byte of a listing: its CLOCK lets go, the reader takes
      // the pause for an EOI and acknowledges it, and nobody answers (0x42 in the timer
      // set's words, 0x43 in the delay-loop set's).
      {false, true, "$", 8 + 8 + 1, busstatus::EoiSilent},
      {true, true, "$", 8 + 8 + 1, busstatus::BitNotValid},
  };
  for (const Dying& c : cases) {
    const std::uint8_t got = BrokenTransfer(c.old, c.reading, c.name, [&](sim::VirtualDrive& drive) {
      drive.StopAnsweringAfterBits(c.bits);
    });
    EXPECT_EQ(got, c.expected) << "old " << c.old << " reading " << c.reading << " " << c.name
                               << " bits " << c.bits;
  }
}

// A drive whose program hangs after a number of whole bytes, holding its lines: after TALK
// and its secondary address it never takes CLOCK; as a listener it never lets DATA go, which
// the sender sees as not ready for data or, for the last byte, as no answer to its EOI.
struct Hung {
  bool old;
  bool reading;
  int bytes;
  std::uint8_t expected;
};

TEST(BusFailure, DriveHangingBetweenBytesEndsWithTheRightCode) {
  const Hung cases[] = {
      {false, true, 2, busstatus::TalkerNoClock},     {true, true, 2, busstatus::TalkerNoClock},
      {false, false, 2, busstatus::ListenerNotReady}, {true, false, 2, busstatus::ListenerNotReady},
      {false, false, 3, busstatus::ListenerNotReady}, {true, false, 3, busstatus::ListenerNotReady},
      // LISTEN, SECOND and two bytes taken: the third goes out with EOI at UNLISTEN.
      {false, false, 4, busstatus::EoiNoRelease},     {true, false, 4, busstatus::EoiNoRelease},
  };
  for (const Hung& c : cases) {
    const std::uint8_t got = BrokenTransfer(c.old, c.reading, "$", [&](sim::VirtualDrive& drive) {
      drive.HangAfterBytes(c.bytes);
    });
    EXPECT_EQ(got, c.expected) << "old " << c.old << " reading " << c.reading << " bytes " << c.bytes;
  }
}

TEST(BusFailure, SecondaryAddressAbove127IsRefusedBeforeTheBus) {
  SimBus bus;
  bus.Init(false);
  std::uint8_t sa = 0x80;
  BusRoutines().BusSendOpen(8, sa, "DATA");
  EXPECT_EQ(GetStatus(), busstatus::SecondaryTooHigh);
  EXPECT_TRUE(bus.machine->Drive(8)->HeardBytes().empty());
}

TEST(BusFailure, WriteReportsALastByteThatWasNotTaken) {
  // Each set names the byte its listener never acknowledged in its own code.
  for (auto [old, expected] : {std::pair{false, busstatus::ByteNotAccepted},
                               std::pair{true, busstatus::OldNotAccepted}}) {
    SimBus bus;
    bus.Init(old);
    std::uint8_t sa = 2;
    BusOpen(2, 8, sa, "#");
    // LISTEN, SECOND, two bytes; the third (sent with EOI at UNLISTEN) is lost mid-way.
    bus.machine->Drive(8)->StopAnsweringAfterBits(8 + 8 + 8 + 8 + 4);
    BusWrite(2, "ABC");
    EXPECT_EQ(GetStatus(), expected) << "old " << old;
  }
}

// One scripted session: the virtual time at its end and every byte that came back.
std::pair<sim::Ticks, std::string> Session(bool old) {
  SimBus bus;
  bus.Init(old);
  std::string seen;
  std::string text;
  BusReadStatus(8, text);
  seen += text;
  std::uint8_t sa = 2;
  BusOpen(2, 8, sa, "DATA,P,W");
  BusWrite(2, std::string(40, 'x'));
  BusClose(2);
  sa = 2;
  BusOpen(2, 8, sa, "DATA");
  for (int i = 0; i < 60 && GetStatus() == 0; ++i) seen += static_cast<char>(BusReadByte(2));
  BusClose(2);
  BusReadStatus(8, text);
  seen += text;
  return {bus.machine->Now(), seen};
}

TEST(BusDeterminism, TheSameRunGivesTheSameTimesAndBytes) {
  for (bool old : {false, true}) {
    const auto first = Session(old);
    const auto second = Session(old);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    EXPECT_EQ(first.second.size(), 26u + 40u + 12u);
  }
}

}  // namespace
