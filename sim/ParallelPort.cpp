#include "sim/ParallelPort.h"

namespace sim {

std::uint8_t ParallelPort::Read(int reg) const {
  switch (reg) {
    case 0:
      return data_;
    case 1:
      // Floating inputs read high; BUSY (bit 7) is inverted, so it reads 0: not a printer.
      return 0x7F;
    default: {
      // Bits 0, 1 and 3 show the pins: 1 while the line is held low by anyone. Bits 6 and 7
      // are not implemented and read 1.
      std::uint8_t lines = static_cast<std::uint8_t>(control_ & 0x0B);
      std::uint8_t connected = 0;
      if (cable_ != nullptr) {
        connected = cable_->ConnectedBits();
        lines = static_cast<std::uint8_t>((lines & ~connected) | cable_->ReadLines());
      }
      return static_cast<std::uint8_t>(0xC0 | (control_ & 0x34) | lines);
    }
  }
}

void ParallelPort::Write(int reg, std::uint8_t value, Ticks at) {
  if (reg == 0) {
    data_ = value;
  } else if (reg == 2) {
    control_ = value;
    if (cable_ != nullptr) cable_->Write(value, at);
  }
}

}  // namespace sim
