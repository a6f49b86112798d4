#include "config/BusHardware.h"

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "config/Detection.h"

std::uint16_t BusHardware::PortBase(int index) { return PortBaseAddress(index); }

bool BusHardware::PortAnswers(std::uint16_t base) { return PortEchoes(base); }

bool BusHardware::PrinterOnPort(int index) { return ::PrinterOnPort(index) != 0; }

void BusHardware::InstallRoutines(bool old, int delay, int vlbDelay) {
  if (!old) {
    InstallTimerRoutines();
    return;
  }
  InstallOldRoutines();
  BusRoutines().SetDelay(static_cast<std::uint16_t>(delay));
  BusRoutines().SetVlbDelay(static_cast<std::uint16_t>(vlbDelay));
}

std::uint16_t BusHardware::SearchDrive(TConfig& config, std::string& out) {
  return ::SearchDrive(config.Port, config.Cable, config.Device, config.PortUsable, out);
}

std::uint16_t BusHardware::DetectConfigured(TConfig& config) {
  if (config.Port < 1 || config.Port > 6) return 0;
  if (BusInit(BusPortArgument(config.Port), config.Cable) == 0) return 0;
  return DetectDrive(config.Device);
}

void BusHardware::SendCommand(std::uint8_t unit, const std::string& command) {
  BusCommand(unit, command);
}
