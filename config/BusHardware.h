// The start-up's view of the real hardware: the machine's ports, the bus driver's routine
// sets and the drive search of config/Detection.h. The console phase (config/StartUp.h)
// runs over it; tests of the start-up logic give a fake instead.
#pragma once

#include "config/StartUp.h"

class BusHardware : public StartUpHardware {
 public:
  BusHardware() = default;
  std::uint16_t PortBase(int index) override;
  bool PortAnswers(std::uint16_t base) override;
  bool PrinterOnPort(int index) override;
  void InstallRoutines(bool old, int delay, int vlbDelay) override;
  std::uint16_t SearchDrive(TConfig& config, std::string& out) override;
  std::uint16_t DetectConfigured(TConfig& config) override;
  void SendCommand(std::uint8_t unit, const std::string& command) override;
};
