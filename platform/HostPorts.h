// Real I/O ports on an x86 Linux host (KELPTON_BUS=host): ioperm for the ports the bus driver
// uses, inb/outb, the printer-port table from KELPTON_LPT ("0x378,0xd010" = LPT1 and LPT2;
// numbers in hexadecimal, with or without "0x"), and a critical section that blocks signals
// and raises the scheduling priority. Needs root; it is built everywhere but only works on
// x86, where ports exist. Elsewhere every port reads 0xFF.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Machine.h"

namespace platform {

using LptTable = std::array<std::uint16_t, 3>;

// Parses a KELPTON_LPT value: up to three base addresses separated by commas; an empty
// entry or "0" leaves that port absent. Nothing (no value) at all gives the usual PC table
// with LPT1 at 0x378. Returns nothing for text that is not such a list.
std::optional<LptTable> ParseLptBases(const std::string& text);

class HostPorts : public Machine {
 public:
  explicit HostPorts(const LptTable& bases);
  ~HostPorts() override;

  std::uint8_t inb(std::uint16_t port) override;
  void outb(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t LptBase(int index) const override;
  void EnterCritical() override;
  void LeaveCritical() override;
  double MachineSeconds() const override;

  // Whether access to `port` was granted (asked once per port).
  bool Granted(std::uint16_t port);

 private:
  LptTable bases_;
  std::array<std::uint8_t, 0x400> asked_{};  // 0 unknown, 1 granted, 2 refused
  struct Saved;
  std::unique_ptr<Saved> saved_;
  double start_;
};

// Host ports with the table from KELPTON_LPT (a bad value leaves every port absent).
std::unique_ptr<Machine> MakeHostPortsFromSettings();

}  // namespace platform
