// Virtual drives for the drive tests: a simulated machine with drives on image files the
// test prepares (or fresh formatted ones), installed as the current machine, with the timer
// routines on LPT1 and the X1541 cable; a jitter seed (0: nominal drives) draws each drive's
// response times and spindle speed from the ranges real drives show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus/Bus.h"
#include "media/OperationUI.h"
#include "platform/Machine.h"
#include "sim/SimMachine.h"
#include "sim/dos/Dos.h"
#include "support/TempDir.h"

// Unoptimised and under the sanitizers the simulated drives run some 25 times slower; the
// tests that spend minutes of simulation there (whole disks, full formats, many tool runs)
// run in the optimised pass only.
#ifdef KELPTON_SANITIZED
#define SKIP_WHEN_SANITIZED() GTEST_SKIP() << "runs in the optimised build only"
#else
#define SKIP_WHEN_SANITIZED() (void)0
#endif

struct RigDrive {
  std::uint8_t unit = 8;
  sim::dos::Model model = sim::dos::Model::D1541;
  std::string path;  // empty: a fresh formatted image in the rig's folder
};

class DriveRig {
 public:
  explicit DriveRig(std::vector<RigDrive> drives = {RigDrive{}}, std::uint32_t jitterSeed = 0) {
    auto m = std::make_unique<sim::SimMachine>(sim::Wiring::X1541);
    if (jitterSeed != 0) m->SetJitter(jitterSeed);
    for (RigDrive& d : drives) {
      const bool d81 = d.model == sim::dos::Model::D1581;
      if (d.path.empty()) {
        d.path = dir.Path("unit" + std::to_string(d.unit) + (d81 ? ".d81" : ".d64"));
        EXPECT_TRUE(sim::dos::CreateFormattedImage(
            d.path, d81 ? sim::dos::Layout::D81 : sim::dos::Layout::D64, "RIG DISK", "RG"));
      }
      std::string why;
      EXPECT_TRUE(m->AddDrive(d.unit, d.model, d.path, why)) << why;
      paths.push_back(d.path);
    }
    machine = m.get();
    platform::InstallMachine(std::move(m));
    machine->RunFor(sim::Millis(1300));  // the drives' power-on test
    InstallTimerRoutines();
    EXPECT_NE(BusInit(1, cable::X1541), 0);
    SetStatus(0);
  }
  ~DriveRig() {
    SetStatus(0);
    platform::InstallMachine(nullptr);
  }

  TempDir dir;
  std::vector<std::string> paths;
  sim::SimMachine* machine = nullptr;
};

// Answers questions from a script and can press Esc after a number of polls.
class ScriptedUI : public OperationUI {
 public:
  std::vector<int> answers;
  std::vector<std::string> asked;  // the details of the questions, in order
  int escAfterPolls = -1;

  int Ask(int, const std::string& detail, int defaultAnswer) override {
    asked.push_back(detail);
    if (answers.empty()) return defaultAnswer;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  bool EscPressed() override { return escAfterPolls >= 0 && polls_++ >= escAfterPolls; }
  // The notices shown, as "title key/word key/line key NAME", and whether one is still open.
  std::vector<std::string> notices;
  bool noticeOpen = false;
  void NoticeOpen(int title, int word, int line, const std::string& name) override {
    notices.push_back(std::to_string(title) + "/" + std::to_string(word) + "/" +
                      std::to_string(line) + " " + name);
    noticeOpen = true;
  }
  void NoticeClose() override { noticeOpen = false; }

 private:
  int polls_ = 0;
};

// Installs a UI for one test scope.
class UseUI {
 public:
  explicit UseUI(OperationUI& ui) : previous_(InstallUI(&ui)) {}
  ~UseUI() { InstallUI(previous_); }

 private:
  OperationUI* previous_;
};
