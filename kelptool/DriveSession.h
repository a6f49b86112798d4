// What every kelptool command that reaches a drive shares: the bus options (port, cable,
// routine set, --timing), the access method (--speed, default 1: the drive's DOS), the
// answer to read errors (--on-error skip|retry|abort) and the simulated machine set up.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelptool/Tool.h"

// Options with a value, and flags, that drive commands take (add them to ParseArgs).
const std::vector<std::string>& DriveValueOptions();
const std::vector<std::string>& DriveFlagOptions();
// The two lists joined with a command's own.
std::vector<std::string> WithDriveValues(std::vector<std::string> own);
std::vector<std::string> WithDriveFlags(std::vector<std::string> own);

// "8" to "11" (or "drive:8"); otherwise a usage error's exit code, -1 on success.
int ParseUnit(const std::string& text, std::uint8_t& unit);

class OperationUI;

class DriveSession {
 public:
  DriveSession();
  ~DriveSession();
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;

  // Applies the options and initialises the bus; -1 to go on, else the exit code.
  int Start(const ParsedArgs& p);
  // Waits until the drive at `unit` answers (a drive just switched on is busy with its
  // power-on test); false with the status set when it never does.
  bool WaitReady(std::uint8_t unit);
  // The medium flags of the chosen access method.
  std::uint16_t Flags() const { return flags_; }
  // Prints the virtual and host seconds when --timing was given (on `out`: standard error
  // where standard output carries a document of its own).
  void Finish(std::FILE* out = stdout) const;

 private:
  bool timing_ = false;
  std::uint16_t flags_ = 1;
  double startMachine_ = 0;
  std::chrono::steady_clock::time_point startHost_;
  std::unique_ptr<OperationUI> ui_;
  OperationUI* previousUi_ = nullptr;
};
