#include "sim/dos/DriveMemory.h"

#include <cstring>

#include "asm6502/rom1541.h"
#include "asm6502/rom1581.h"

namespace sim::dos {

namespace {
bool HasVias(Model m) { return m != Model::D1581; }
}  // namespace

DriveMemory::DriveMemory(const ModelInfo& info)
    : info_(info), ram_(info.ramSize, 0), rom_(0x10000 - info.romBase, 0) {
  // Our ROM: vectors, the interrupt handler, the job exit and the user-command vectors.
  if (HasVias(info.model)) {
    namespace rom = asm6502::rom1541;
    std::memcpy(rom_.data() + (rom::at_start - info.romBase), rom::kBytes, sizeof rom::kBytes);
  } else {
    namespace rom = asm6502::rom1581;
    std::memcpy(rom_.data() + (rom::at_start - info.romBase), rom::kBytes, sizeof rom::kBytes);
  }
  // The version text, first and last characters with bit 7 set as in the ROM's table.
  const std::size_t at = info.versionAt - info.romBase;
  const std::size_t n = std::strlen(info.version);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t c = static_cast<std::uint8_t>(info.version[i]);
    if (i == 0 || i + 1 == n) c = static_cast<std::uint8_t>(c | 0x80);
    rom_[at + i] = c;
  }
}

void DriveMemory::Reset(std::uint8_t unit) {
  std::fill(ram_.begin(), ram_.end(), 0);
  ram_[0x77] = static_cast<std::uint8_t>(0x20 + unit);
  ram_[0x78] = static_cast<std::uint8_t>(0x40 + unit);
}

const std::uint8_t* DriveMemory::RomPage(std::uint8_t page) const {
  std::size_t address = static_cast<std::size_t>(page) << 8;
  if (address < info_.romBase) address += 0x10000 - static_cast<std::size_t>(info_.romBase);
  if (address < info_.romBase) return nullptr;
  return rom_.data() + (address - info_.romBase);
}

std::uint8_t DriveMemory::Read(std::uint16_t address) const {
  if (address >= info_.romBase) return rom_[address - info_.romBase];
  if (info_.model == Model::D1541) {
    // A14 and A15 are not decoded below the ROM: 0x8000-0xBFFF mirrors it, and RAM repeats
    // every 0x2000 bytes.
    if (address >= 0x8000) return rom_[address - 0x8000];
    const std::uint16_t low = address & 0x1FFF;
    if (low >= 0x1800) return io_ ? io_->IoRead(address) : 0;
    return low < ram_.size() ? ram_[low] : 0;
  }
  if (HasVias(info_.model) && address >= 0x1800 && address < 0x2000) return io_ ? io_->IoRead(address) : 0;
  if (!HasVias(info_.model) && address >= 0x4000 && address < 0x8000) return io_ ? io_->IoRead(address) : 0;
  if (info_.model != Model::D1581 && address < 0x1000) return ram_[address & 0x07FF];
  return address < ram_.size() ? ram_[address] : 0;
}

void DriveMemory::Write(std::uint16_t address, std::uint8_t value) {
  if (address >= info_.romBase) return;
  if (info_.model == Model::D1541) {
    if (address >= 0x8000) return;
    if ((address & 0x1FFF) >= 0x1800) {
      if (io_) io_->IoWrite(address, value);
      return;
    }
    address &= 0x1FFF;
  } else if ((HasVias(info_.model) && address >= 0x1800 && address < 0x2000) ||
             (!HasVias(info_.model) && address >= 0x4000 && address < 0x8000)) {
    if (io_) io_->IoWrite(address, value);
    return;
  } else if (info_.model != Model::D1581 && address < 0x1000) {
    address &= 0x07FF;
  }
  if (address < ram_.size()) ram_[address] = value;
}

}  // namespace sim::dos
