// A block device held in memory, for tests of the 1571 and 1581 forms and of operations that
// open drives: blocks not written read as zeros.
#pragma once

#include <map>
#include <utility>

#include "media/Floppy1541.h"

template <class Base>
class MemFloppy : public Base {
 public:
  MemFloppy(std::uint16_t driveType, std::uint16_t flags = 0) : Base(flags) {
    this->DriveType = driveType;
  }
  bool GetBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override {
    if (this->CheckBlock(track, sector) != 0 || sector < 0) return false;
    buffer.Data = (*blocks)[{track, sector}];
    buffer.Count = 256;
    buffer.Status = 1;
    return true;
  }
  bool PutBlock(std::int16_t track, std::int16_t sector, TBlockBuf& buffer) override {
    if (this->CheckBlock(track, sector) != 0 || sector < 0) return false;
    (*blocks)[{track, sector}] = buffer.Data;
    return true;
  }
  using Blocks = std::map<std::pair<int, int>, std::array<std::uint8_t, 256>>;
  // Shared with the test, so the contents outlive the device.
  std::shared_ptr<Blocks> blocks = std::make_shared<Blocks>();
};
