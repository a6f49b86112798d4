// The Commodore serial bus at the line level: ATN, CLOCK and DATA are open-collector lines,
// wired-AND. Every participant (the PC through its cable, each drive) says which lines it
// pulls low; a line is asserted when anyone pulls it. When the lines change, every watcher
// is told the new state and the time of the change.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/Clock.h"

namespace sim {

struct Lines {
  bool atn = false;  // true = asserted (pulled low)
  bool clk = false;
  bool data = false;
  bool reset = false;
  bool operator==(const Lines&) const = default;
};

class SerialBus {
 public:
  using Watcher = std::function<void(const Lines& now, const Lines& before, Ticks at)>;

  // A new participant; returns its number for Pull.
  int Attach();
  void Watch(Watcher watcher) { watchers_.push_back(std::move(watcher)); }

  void Pull(int participant, const Lines& pulls, Ticks at);
  const Lines& State() const { return state_; }

 private:
  std::vector<Lines> pulls_;
  std::vector<Watcher> watchers_;
  Lines state_;
  bool notifying_ = false;
  bool dirty_ = false;
};

}  // namespace sim
