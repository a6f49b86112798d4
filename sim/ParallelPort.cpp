#include "sim/ParallelPort.h"

namespace sim {

void ParallelPort::Write(int reg, std::uint8_t value, Ticks at) {
  if (reg == 0) {
    data_ = value;
  } else if (reg == 2) {
    control_ = value;
    if (cable_ != nullptr) cable_->Write(value, at);
  }
}

}  // namespace sim
