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

  std::uint8_t Read(int reg) const {
    switch (reg) {
      case 0:
        return data_;
      case 1:
        // Floating inputs read high; BUSY (bit 7) is inverted, so it reads 0: not a printer.
        return 0x7F;
      default: {
        // Bits 0, 1 and 3 show the pins: 1 while the line is held low by anyone. Bits 6 and
        // 7 are not implemented and read 1.
        auto lines = static_cast<std::uint8_t>(control_ & 0x0B);
        if (cable_ != nullptr) {
          lines = static_cast<std::uint8_t>((lines & ~cable_->ConnectedBits()) | cable_->ReadLines());
        }
        return static_cast<std::uint8_t>(0xC0 | (control_ & 0x34) | lines);
      }
    }
  }
  void Write(int reg, std::uint8_t value, Ticks at);

 private:
  Cable* cable_;
  std::uint8_t data_ = 0;
  std::uint8_t control_ = 0x04;  // power-on: every line released, nInit high
};

}  // namespace sim
