// The transfer critical section. Block transfers that must not be disturbed run between
// EnterCritical and LeaveCritical; the machine layer decides what that means (on the
// simulated machine it is only recorded, on host ports it blocks signals).
//
// TransferCritical is the guard operations use: it enters only when the "KeyOff" setting
// asks for it, and always leaves what it entered.
#pragma once

#include <functional>

namespace platform {

void EnterCritical();
void LeaveCritical();
int CriticalDepth();  // number of EnterCritical calls not yet left

// Installs what entering and leaving do (the machine layer sets this at start-up).
void SetCriticalHooks(std::function<void()> enter, std::function<void()> leave);

// The "KeyOff" setting: whether block transfers run inside the critical section.
void SetKeyOff(bool on);
bool KeyOff();

class TransferCritical {
 public:
  TransferCritical() : entered_(KeyOff()) {
    if (entered_) EnterCritical();
  }
  ~TransferCritical() { Leave(); }
  TransferCritical(const TransferCritical&) = delete;
  TransferCritical& operator=(const TransferCritical&) = delete;
  void Leave() {
    if (entered_) LeaveCritical();
    entered_ = false;
  }

 private:
  bool entered_;
};

}  // namespace platform
