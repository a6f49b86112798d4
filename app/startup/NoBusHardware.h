// The hardware start-up sees until the serial-bus driver is wired in: the BIOS table names
// LPT1 at 0x378, but no port answers the echo test and no drive is ever found. Start-up then
// ends with drive type 0 and the program runs without its drive menu.
#pragma once

#include "config/StartUp.h"

namespace app {

class NoBusHardware : public StartUpHardware {
 public:
  std::uint16_t PortBase(int index) override;
  bool PortAnswers(std::uint16_t) override { return false; }
  bool PrinterOnPort(int) override { return false; }
  void InstallRoutines(bool, int, int) override {}
  std::uint16_t SearchDrive(TConfig&, std::string&) override { return 0; }
  std::uint16_t DetectConfigured(TConfig&) override { return 0; }
  void SendCommand(std::uint8_t, const std::string&) override {}
};

}  // namespace app
