// The drive's address space as M-R and M-W see it: RAM (with the data buffers from 0x0300
// and, on a 1541, its mirrors), ROM (our own, holding what identification reads: the
// version text of status 73 and the user-command vectors) and I/O chips, which read 0 until
// the chips are modelled.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/dos/Model.h"

namespace sim::dos {

// The chips' registers, answered by the drive's processor board.
class IoSpace {
 public:
  virtual ~IoSpace() = default;
  virtual std::uint8_t IoRead(std::uint16_t address) = 0;
  virtual void IoWrite(std::uint16_t address, std::uint8_t value) = 0;
};

class DriveMemory {
 public:
  explicit DriveMemory(const ModelInfo& info);

  std::uint8_t Read(std::uint16_t address) const;
  void Write(std::uint16_t address, std::uint8_t value);  // ROM and I/O ignore writes

  std::uint8_t* Ram() { return ram_.data(); }
  // The ROM byte page that answers at $pp00 ($8000-$FFFF; a 16 KB ROM appears twice).
  const std::uint8_t* RomPage(std::uint8_t page) const;
  void SetIo(IoSpace* io) { io_ = io; }
  std::uint8_t* Buffer(int number) { return &ram_[0x300 + 0x100 * static_cast<std::size_t>(number)]; }
  // Fills RAM as the DOS does at reset: zero, and the unit's bus addresses at 0x77/0x78.
  void Reset(std::uint8_t unit);

 private:
  const ModelInfo& info_;
  std::vector<std::uint8_t> ram_;
  std::vector<std::uint8_t> rom_;
  IoSpace* io_ = nullptr;
};

}  // namespace sim::dos
