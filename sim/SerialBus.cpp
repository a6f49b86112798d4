#include "sim/SerialBus.h"

namespace sim {

int SerialBus::Attach() {
  pulls_.emplace_back();
  return static_cast<int>(pulls_.size() - 1);
}

// A watcher may pull lines itself (a drive's ATN acknowledge is instant hardware); such a
// change is noted and announced after the current round, so every watcher always sees a
// complete round in order.
void SerialBus::Pull(int participant, const Lines& pulls, Ticks at) {
  pulls_[static_cast<std::size_t>(participant)] = pulls;
  if (notifying_) {
    dirty_ = true;
    return;
  }
  notifying_ = true;
  do {
    dirty_ = false;
    Lines next;
    for (const Lines& p : pulls_) {
      next.atn = next.atn || p.atn;
      next.clk = next.clk || p.clk;
      next.data = next.data || p.data;
      next.reset = next.reset || p.reset;
    }
    if (next == state_) break;
    const Lines before = state_;
    state_ = next;
    for (const Watcher& w : watchers_) w(state_, before, at);
  } while (dirty_);
  notifying_ = false;
}

}  // namespace sim
