// The scripted set: a bus without a wire, for tests and fuzzing. Every byte the PC sends goes
// to the script's listener, every byte it receives comes from the script's talker, which
// sets the status as a talker on the wire would. The logical files, the ATN command order
// and everything above them run as with a drive on the wire, only without its timing.
#include <utility>

#include "bus/Bus.h"
#include "bus/Routines.h"

namespace busdrv::scripted {

namespace {

TBusScript& Script() {
  static TBusScript script;
  return script;
}

void Hear(std::uint8_t byte, bool underAtn) {
  if (Script().heard) Script().heard(byte, underAtn);
}

}  // namespace

void Install(TBusScript script) { Script() = std::move(script); }

void Delay(std::uint8_t) {}
void ReleaseBus() {}
void AtnCommand(std::uint8_t command) { Hear(command, true); }
void BusSendByte(std::uint8_t b) {
  SetStatus(0);
  Hear(b, false);
}
std::uint8_t BusReceiveByte() {
  SetStatus(0);
  return Script().reply ? Script().reply() : 0;
}
void BusSecond(std::uint8_t secondary) { Hear(secondary, true); }
void BusTalkSecond(std::uint8_t secondary) { Hear(secondary, true); }
std::uint16_t BusInit(std::uint16_t port, std::uint8_t) {
  SetStatus(0);
  return port == 0 ? 0 : 0x37A;  // the control port of LPT1, as the wire sets would answer
}

}  // namespace busdrv::scripted
