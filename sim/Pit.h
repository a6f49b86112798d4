// The 8253/8254 programmable interval timer as the bus driver uses it: channel 0 running as
// the system clock (mode 3, full count, read through port 0x40) and channel 2 (port 0x42)
// whose gate is bit 0 of port 0x61, programmed through the control port 0x43. Counters are
// computed from the virtual time when read, never stepped.
//
// Modes 0 to 3 are modelled; BCD counting and channel 1 are not (nothing uses them).
#pragma once

#include <array>
#include <cstdint>

#include "sim/Clock.h"

namespace sim {

class Pit {
 public:
  Pit();

  std::uint8_t ReadCounter(int channel, Ticks now);
  void WriteCounter(int channel, std::uint8_t value, Ticks now);
  void WriteControl(std::uint8_t value, Ticks now);
  void SetGate(int channel, bool high, Ticks now);
  bool Output(int channel, Ticks now) const;

 private:
  struct Channel {
    int mode = 0;
    int access = 3;            // 1 low byte, 2 high byte, 3 low then high
    std::uint16_t reload = 0;  // the count register (0 means 65536)
    std::uint32_t loaded = 65536;  // the count the running period started from
    bool gate = false;
    bool running = false;
    bool armed = false;        // a count was written since the control word
    Ticks loadedAt = 0;
    std::uint16_t frozen = 0;  // value shown while not running
    bool latched = false;
    std::uint16_t latch = 0;
    bool readHigh = false;     // next byte of a low/high read or write is the high byte
    bool writeHigh = false;
    std::uint8_t pendingLow = 0;
  };
  std::uint16_t Value(const Channel& c, Ticks now) const;
  void Start(Channel& c, Ticks now);
  std::array<Channel, 3> ch_;
};

}  // namespace sim
