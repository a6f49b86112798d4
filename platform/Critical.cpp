#include "platform/Critical.h"

#include <utility>

namespace platform {

namespace {
int depth = 0;
bool keyOff = false;
std::function<void()> enterHook;
std::function<void()> leaveHook;
}  // namespace

void EnterCritical() {
  if (depth++ == 0 && enterHook) enterHook();
}

void LeaveCritical() {
  if (depth == 0) return;
  if (--depth == 0 && leaveHook) leaveHook();
}

int CriticalDepth() { return depth; }

void SetCriticalHooks(std::function<void()> enter, std::function<void()> leave) {
  enterHook = std::move(enter);
  leaveHook = std::move(leave);
}

void SetKeyOff(bool on) { keyOff = on; }
bool KeyOff() { return keyOff; }

}  // namespace platform
