// The passive cable between the parallel port's control register and the serial bus. Its
// wiring decides which control bit drives which bus line; the driver has to be told the
// same wiring, or it talks on the wrong lines and finds nothing, as with a real cable.
//
// Control bits 0, 1 and 3 are inverted open-collector outputs: writing 1 pulls the line low;
// reading gives 1 while anyone holds the line low. The X1541 cable also carries RESET on bit
// 2 (nInit, not inverted: writing 0 holds the drives in reset).
#pragma once

#include <cstdint>
#include <string>

#include "sim/SerialBus.h"

namespace sim {

enum class Wiring { X1541, Orvelix };

struct CableMasks {
  std::uint8_t atn, clk, data;
};

constexpr CableMasks MasksOf(Wiring w) {
  return w == Wiring::X1541 ? CableMasks{0x01, 0x02, 0x08} : CableMasks{0x08, 0x01, 0x02};
}

// "x1541" or "orvelix" (any case); false for anything else.
bool ParseWiring(const std::string& text, Wiring& wiring);

class Cable {
 public:
  Cable(Wiring wiring, SerialBus& bus);

  // The PC wrote the control register.
  void Write(std::uint8_t control, Ticks at);
  // What the control register's line bits read now (only the bits this cable connects).
  // Inline: the PC polls the lines at every step of its bus routines.
  std::uint8_t ReadLines() const {
    const Lines& s = bus_.State();
    return static_cast<std::uint8_t>((s.atn ? masks_.atn : 0) | (s.clk ? masks_.clk : 0) |
                                     (s.data ? masks_.data : 0));
  }
  std::uint8_t ConnectedBits() const { return masks_.atn | masks_.clk | masks_.data; }

 private:
  Wiring wiring_;
  CableMasks masks_;
  SerialBus& bus_;
  int participant_;
};

}  // namespace sim
