// A 6502 on 64 KB of plain RAM, for the core's tests. Pages can be left unmapped so their
// accesses reach the bus, where they are logged with the cycle at which they happened.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/M6502.h"

struct BusAccess {
  std::uint64_t cycle;
  std::uint16_t address;
  std::uint8_t value;
  bool write;
  bool operator==(const BusAccess&) const = default;
};

class FlatMachine : public sim::M6502Bus {
 public:
  FlatMachine() : cpu(*this) { cpu.MapRam(0, 256, ram.data()); }

  // Sends page `page` to the bus, where accesses are logged and served from `ram`.
  void Unmap(std::uint8_t page) {
    cpu.MapRead(page, nullptr);
    cpu.MapWrite(page, nullptr);
  }
  std::uint8_t Read(std::uint16_t address) override {
    log.push_back({cpu.Cycles(), address, ram[address], false});
    return ram[address];
  }
  void Write(std::uint16_t address, std::uint8_t value) override {
    log.push_back({cpu.Cycles(), address, value, true});
    ram[address] = value;
  }
  void Load(std::uint16_t address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) ram[address++] = b;
  }

  std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(0x10000);
  std::vector<BusAccess> log;
  sim::M6502 cpu;
};
