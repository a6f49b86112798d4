// A simulated machine for bus tests: drives on fresh formatted images in a temporary
// folder, the machine installed as the current one, the chosen routine set initialised on
// LPT1 with the chosen cable. A jitter seed (0: nominal drives) draws each drive's response
// times and spindle speed from the ranges real drives show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus/Bus.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/dos/Dos.h"
#include "support/TempDir.h"

struct SimDrive {
  std::uint8_t unit = 8;
  sim::dos::Model model = sim::dos::Model::D1541;
};

class SimBus {
 public:
  explicit SimBus(sim::Wiring wiring = sim::Wiring::X1541, std::vector<SimDrive> drives = {SimDrive{}},
                  std::uint32_t jitterSeed = 0) {
    auto m = std::make_unique<sim::SimMachine>(wiring);
    if (jitterSeed != 0) m->SetJitter(jitterSeed);
    for (const SimDrive& d : drives) {
      const bool d81 = d.model == sim::dos::Model::D1581;
      const std::string path = dir.Path("unit" + std::to_string(d.unit) + (d81 ? ".d81" : ".d64"));
      EXPECT_TRUE(sim::dos::CreateFormattedImage(path, d81 ? sim::dos::Layout::D81 : sim::dos::Layout::D64,
                                                 "TEST DISK", "TD"));
      std::string why;
      EXPECT_TRUE(m->AddDrive(d.unit, d.model, path, why)) << why;
    }
    machine = m.get();
    platform::InstallMachine(std::move(m));
    // Let the drives finish their power-on self test without the PC polling all along.
    machine->RunFor(sim::Millis(1300));
  }
  ~SimBus() { platform::InstallMachine(nullptr); }

  // Initialises the routine set on LPT1; `cableCode` as BusInit takes it.
  std::uint16_t Init(bool oldRoutines, std::uint8_t cableCode = cable::X1541) {
    if (oldRoutines) {
      InstallOldRoutines();
      BusRoutines().SetDelay(120);
      BusRoutines().SetVlbDelay(1);
    } else {
      InstallTimerRoutines();
    }
    return BusInit(1, cableCode);
  }

  std::string ImagePath(std::uint8_t unit = 8) const {
    return dir.Path("unit" + std::to_string(unit) + ".d64");
  }

  TempDir dir;
  sim::SimMachine* machine = nullptr;
};
