// The rig the drive benchmarks share: a freshly formatted D64 in the temporary folder, one
// simulated 1541 at unit 8 behind an X1541 cable installed as the program's machine and past
// its power-on self test, the chosen bus routines and the bus set up. The image and the
// machine go with the rig.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "bus/Bus.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/dos/Dos.h"

namespace bench {

enum class Routines { Timer, Old };

class SimDriveRig {
 public:
  // `prepare` may put files onto the image before the drive takes it.
  explicit SimDriveRig(Routines routines = Routines::Timer,
                       const std::function<void(const std::string& image)>& prepare = {}) {
    static int made = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("kelpton-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++made) +
              ".d64"))
                .string();
    sim::dos::CreateFormattedImage(path_, sim::dos::Layout::D64, "BENCH", "BE");
    if (prepare) prepare(path_);
    auto m = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
    std::string why;
    m->AddDrive(8, sim::dos::Model::D1541, path_, why);
    machine_ = m.get();
    platform::InstallMachine(std::move(m));
    machine_->RunFor(sim::Millis(1300));
    if (routines == Routines::Old) {
      InstallOldRoutines();
      BusRoutines().SetDelay(120);
      BusRoutines().SetVlbDelay(1);
    } else {
      InstallTimerRoutines();
    }
    BusInit(1, cable::X1541);
  }
  ~SimDriveRig() {
    platform::InstallMachine(nullptr);
    std::filesystem::remove(path_);
  }
  SimDriveRig(const SimDriveRig&) = delete;
  SimDriveRig& operator=(const SimDriveRig&) = delete;

  sim::SimMachine& Machine() { return *machine_; }

 private:
  std::string path_;
  sim::SimMachine* machine_ = nullptr;
};

}  // namespace bench
