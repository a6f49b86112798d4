#include "sim/Cable.h"

#include <cctype>

namespace sim {

bool ParseWiring(const std::string& text, Wiring& wiring) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "x1541") wiring = Wiring::X1541;
  else if (lower == "orvelix") wiring = Wiring::Orvelix;
  else return false;
  return true;
}

Cable::Cable(Wiring wiring, SerialBus& bus)
    : wiring_(wiring), masks_(MasksOf(wiring)), bus_(bus), participant_(bus.Attach()) {}

void Cable::Write(std::uint8_t control, Ticks at) {
  Lines pulls;
  pulls.atn = (control & masks_.atn) != 0;
  pulls.clk = (control & masks_.clk) != 0;
  pulls.data = (control & masks_.data) != 0;
  pulls.reset = wiring_ == Wiring::X1541 && (control & 0x04) == 0;
  bus_.Pull(participant_, pulls, at);
}

}  // namespace sim
