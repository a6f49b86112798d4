// One parallel port as the program sees it: the data register (a latch that reads back what
// was written), the status register (nothing attached to its pins: they float high, so no
// printer is seen) and the control register, whose bits 0, 1 and 3 are wired through the
// cable to the serial bus when a cable is plugged in.
#pragma once

#include <cstdint>

#include "sim/Cable.h"

namespace sim {

class ParallelPort {
 public:
  explicit ParallelPort(Cable* cable) : cable_(cable) {}

  std::uint8_t Read(int reg) const;
  void Write(int reg, std::uint8_t value, Ticks at);

 private:
  Cable* cable_;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0x04;  // power-on: every line released, nInit high
};

}  // namespace sim
