// How fast a virtual drive answers on the bus, taken from the Commodore serial-bus timing
// table and from measurements of a 1541 (see the drive fact sheet): the drive is slow and
// careful as a talker and quick as a listener. A drive of the jitter setting draws its own
// times (BusTiming) from the ranges of the table instead.
#pragma once

#include <cstdint>

#include "sim/Clock.h"

namespace sim::timing {

constexpr Ticks kPoll = Micros(4);           // a wait loop noticing a line change
constexpr Ticks kAtnService = Micros(20);    // ATN interrupt until the DOS takes the bus
constexpr Ticks kListenerReady = Micros(20); // talker ready -> listener releases DATA
constexpr Ticks kEoiTimeout = Micros(256);   // listener: no CLK pull within this = EOI
constexpr Ticks kEoiAckHold = Micros(70);    // listener's EOI acknowledge pulse
constexpr Ticks kFrameAck = Micros(20);      // last bit -> listener pulls DATA

constexpr Ticks kTurnaround = Micros(10);    // ATN released -> new talker pulls CLK
constexpr Ticks kTalkAckHold = Micros(80);   // Tda: talker holds CLK before the first byte
constexpr Ticks kNonEoiResponse = Micros(40);// Tne: ready for data -> talker pulls CLK
constexpr Ticks kEoiResponse = Micros(30);   // Try: end of EOI acknowledge -> CLK pulled
constexpr Ticks kBitGap = Micros(20);        // CLK pulled, DATA released between bits
constexpr Ticks kBitSetup = Micros(40);      // bit on DATA before CLK is released (Ts)
constexpr Ticks kBitValid = Micros(70);      // CLK released while the bit is valid (Tv)
constexpr Ticks kFrameTimeout = Micros(1000);// talker gives up when no frame acknowledge
constexpr Ticks kBetweenBytes = Micros(100); // Tbb
constexpr Ticks kEoiRelease = Micros(60);    // Tfr: after the last byte, lines released

constexpr Ticks kPowerOnBusy = Millis(1200); // RAM and ROM test after reset

// One drive's times; the defaults are the nominal drive above.
struct BusTiming {
  Ticks poll = kPoll, atnService = kAtnService, listenerReady = kListenerReady;
  Ticks eoiTimeout = kEoiTimeout, eoiAckHold = kEoiAckHold, frameAck = kFrameAck;
  Ticks turnaround = kTurnaround, talkAckHold = kTalkAckHold, nonEoiResponse = kNonEoiResponse;
  Ticks eoiResponse = kEoiResponse, bitGap = kBitGap, bitSetup = kBitSetup, bitValid = kBitValid;
  Ticks frameTimeout = kFrameTimeout, betweenBytes = kBetweenBytes, eoiRelease = kEoiRelease;
  Ticks powerOnBusy = kPowerOnBusy;
};

// A drive of its own, drawn from `seed`: every response time from its range in the timing
// table (the limits a real drive keeps), and its spindle speed within 1.5 % of 300 rpm.
struct DrawnDrive {
  BusTiming timing;
  std::uint32_t milliRpm;
};
DrawnDrive DrawDrive(std::uint32_t seed);

}  // namespace sim::timing
