// The console phase of start-up: command line, port probing, settings file, drive search,
// choice of resource and help files, the character set check and the key bindings. Every
// failure prints one line and ends the program; otherwise the full-screen program takes over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/Config.h"

// What start-up asks of the hardware: the ports, the bus routine sets and the drive. The
// bus layer implements it; tests give a fake.
class StartUpHardware {
 public:
  virtual ~StartUpHardware() = default;
  // Base address of port index 1..6 (0 when the port does not exist).
  virtual std::uint16_t PortBase(int index) = 0;
  // Echo test: the data register holds what is written to it.
  virtual bool PortAnswers(std::uint16_t base) = 0;
  virtual bool PrinterOnPort(int index) = 0;
  // The delay-loop ("old") or the timer-based routine set.
  virtual void InstallRoutines(bool old, int delay, int vlbDelay) = 0;
  // Searches every usable port, both cables, units 8..11, printing its lines to `out`; sets
  // Port, Cable and Device and returns the drive type (0: none).
  virtual std::uint16_t SearchDrive(TConfig& config, std::string& out) = 0;
  // Selects the configured port and cable and identifies the drive at the configured unit.
  virtual std::uint16_t DetectConfigured(TConfig& config) = 0;
  // Sends a command to the configured unit's command channel.
  virtual void SendCommand(std::uint8_t unit, const std::string& command) = 0;
};

struct StartUpResult {
  bool run = false;  // go on to the full-screen program
  int exitCode = 0;
  std::string output;  // the console lines written
};

// The drive search of a start-up without settings: the ports probed (absent, silent and
// printer ports left out), then every usable port and both cables with the timer routines,
// and with the delay-loop routines when those find nothing. Sets Port, Cable, Device,
// OldRoutines and DriveType; the search lines go to `out`.
void SearchAsAtStartUp(TConfig& config, StartUpHardware& hw, std::string& out);

StartUpResult RunConsolePhase(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment, TConfig& config,
                              StartUpHardware& hardware);
