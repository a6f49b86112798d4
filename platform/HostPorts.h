// Real I/O ports on an x86 Linux host (KELPTON_BUS=host): ioperm for the ports the bus driver
// uses, inb/outb, the printer-port table from KELPTON_LPT ("0x378,0xd010" = LPT1 and LPT2;
// numbers in hexadecimal, with or without "0x"), and a critical section that blocks signals
// and raises the scheduling priority. Needs root; it is built everywhere but only works on
// x86, where ports exist. Elsewhere every port reads 0xFF.
//
// The keyboard controller (0x60, 0x64) and the serial chips belong to the host's own drivers:
// they are never asked for, never read (0xFF) and never written, whatever the caller wants.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// Asks the host for access to one port; true when granted.
using PortGrant = std::function<bool(std::uint16_t port)>;

// The host's own way: ioperm below 0x400, the I/O privilege level above (where ioperm does
// not reach, as for a printer-port card at 0xD010). Always false where ports do not exist.
bool AskHostForPort(std::uint16_t port);

class HostPorts : public Machine {
 public:
  explicit HostPorts(const LptTable& bases, PortGrant grant = AskHostForPort);
  ~HostPorts() override;

  std::uint8_t inb(std::uint16_t port) override;
  void outb(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t LptBase(int index) const override;
  void EnterCritical() override;
  void LeaveCritical() override;
  double MachineSeconds() const override;

  // Whether access to `port` was granted (asked once per port; the host's own chips are
  // refused without asking).
  bool Granted(std::uint16_t port);

 private:
  LptTable bases_;
  PortGrant grant_;
  std::array<std::uint8_t, 0x10000> asked_{};  // 0 unknown, 1 granted, 2 refused
  struct Saved;
  std::unique_ptr<Saved> saved_;
  double start_;
};

// Host ports with the table from KELPTON_LPT (a bad value leaves every port absent).
std::unique_ptr<Machine> MakeHostPortsFromSettings();

}  // namespace platform
