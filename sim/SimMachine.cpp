#include "sim/SimMachine.h"

#include <algorithm>

#include "sim/dos/DiskImage.h"
#include "sim/dos/Dos.h"

namespace sim {

SimMachine::SimMachine(Wiring wiring) : cable_(wiring, bus_), lpt1_(&cable_) {
  cable_.Write(0x04, 0);
}

SimMachine::~SimMachine() = default;

bool SimMachine::AddDrive(std::uint8_t unit, dos::Model model, const std::string& path,
                          std::string& why) {
  if (unit < 8 || unit > 11) {
    why = "unit " + std::to_string(unit) + " is not 8 to 11";
    return false;
  }
  if (Drive(unit) != nullptr) {
    why = "unit " + std::to_string(unit) + " is given twice";
    return false;
  }
  auto disk = std::make_unique<dos::DiskImage>();
  std::string reason;
  if (!disk->Open(path, &reason)) {
    why = path + ": " + (reason.empty() ? "not a D64, D71, D81 or G64 image" : reason);
    return false;
  }
  const dos::Layout layout = disk->ImageLayout();
  const bool fits = model == dos::Model::D1581 ? layout == dos::Layout::D81
                    : model == dos::Model::D1571 ? layout != dos::Layout::D81
                                                 : layout == dos::Layout::D64;
  if (!fits) {
    why = path + ": a " + std::to_string(dos::InfoOf(model).number) + " cannot take this disk";
    return false;
  }
  auto dos = std::make_unique<dos::Dos>(model, unit, std::move(disk));
  drives_.push_back(std::make_unique<VirtualDrive>(unit, std::move(dos), bus_));
  quietUntil_ = 0;
  if (jitter_) drives_.back()->SetJitter(*jitter_ * 131u + unit);
  return true;
}

VirtualDrive* SimMachine::Drive(std::uint8_t unit) {
  quietUntil_ = 0;  // the caller may change what the drive does
  for (auto& d : drives_) {
    if (d->Unit() == unit) return d.get();
  }
  return nullptr;
}

// Runs every drive up to `until`, always the one that is due first, so the order of events
// does not depend on the order of the drives.
void SimMachine::CatchUp(Ticks until) {
  for (;;) {
    VirtualDrive* next = nullptr;
    Ticks due = until + 1;
    for (auto& d : drives_) {
      if (d->WakeAt() < due) {
        due = d->WakeAt();
        next = d.get();
      }
    }
    if (next == nullptr) break;
    next->Wake(due);
  }
  // Lock step: a processor that runs code is exactly where the PC's access finds it.
  for (auto& d : drives_) d->CatchUpBoard(until);
  quietUntil_ = kNever;
  for (auto& d : drives_) quietUntil_ = std::min(quietUntil_, d->QuietUntil());
}

void SimMachine::RunFor(Ticks duration) {
  clock_.Advance(duration);
  CatchUp(clock_.Now());
}

std::uint8_t SimMachine::inb(std::uint16_t port) {
  clock_.Advance(kPortAccess);
  const Ticks now = clock_.Now();
  CatchUpIfDue(now);
  switch (port) {
    case 0x40: case 0x41: case 0x42:
      return pit_.ReadCounter(port - 0x40, now);
    case 0x61:
      return static_cast<std::uint8_t>((port61_ & 0x0F) | (pit_.Output(2, now) ? 0x20 : 0) |
                                       ((now / 18) & 1 ? 0x10 : 0));
    case 0x64:
      return 0x1C;
    case 0x378: case 0x379: case 0x37A:
      return lpt1_.Read(port - 0x378);
    case 0x3F9: case 0x2F9: case 0x3E9: case 0x2E9: {
      auto it = record_.serialIer.find(port);
      return it == record_.serialIer.end() ? 0 : it->second;
    }
    default:
      return 0xFF;  // nothing answers: the absent printer ports 0x3BC and 0x278 among them
  }
}

void SimMachine::outb(std::uint16_t port, std::uint8_t value) {
  clock_.Advance(kPortAccess);
  const Ticks now = clock_.Now();
  CatchUp(now);
  quietUntil_ = 0;  // the write may reach the drives
  switch (port) {
    case 0x40: case 0x41: case 0x42:
      pit_.WriteCounter(port - 0x40, value, now);
      break;
    case 0x43:
      pit_.WriteControl(value, now);
      break;
    case 0x61:
      port61_ = value;
      pit_.SetGate(2, (value & 1) != 0, now);
      break;
    case 0x64:
      record_.keyboardCommands.push_back(value);
      break;
    case 0x378: case 0x379: case 0x37A:
      lpt1_.Write(port - 0x378, value, now);
      break;
    case 0x3F9: case 0x2F9: case 0x3E9: case 0x2E9:
      record_.serialIer[port] = value;
      break;
    default:
      break;
  }
}

void SimMachine::EnterCritical() {
  ++record_.criticalEnters;
  ++record_.criticalDepth;
}

void SimMachine::LeaveCritical() {
  ++record_.criticalLeaves;
  --record_.criticalDepth;
}

}  // namespace sim
