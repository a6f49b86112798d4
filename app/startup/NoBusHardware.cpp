// The stand-in hardware of start-up.
#include "app/startup/NoBusHardware.h"

namespace app {

std::uint16_t NoBusHardware::PortBase(int index) {
  static constexpr std::uint16_t kBase[7] = {0, 0x378, 0, 0, 0x3BC, 0x378, 0x278};
  return index >= 1 && index <= 6 ? kBase[index] : 0;
}

}  // namespace app
