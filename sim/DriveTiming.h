// How fast a virtual drive answers on the bus, taken from the Commodore serial-bus timing
// table and from measurements of a 1541 (see the drive fact sheet): the drive is slow and
// careful as a talker and quick as a listener.
#pragma once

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

}  // namespace sim::timing
