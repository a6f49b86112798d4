/*
 * Counts host write steps in shared file-local state; when the counter reaches the armed step,
 * WriteStepFails sets errno and reports that one failure.
 */
#include "platform/WriteFaults.h"

#include <cerrno>

namespace platform {

namespace {
int taken = 0;
int failAt = 0;  // 0: no step fails
int failWith = 0;
}  // namespace

void FailWriteStep(int step, int error) {
  taken = 0;
  failAt = step;
  failWith = error;
}

void ResetWriteSteps() { FailWriteStep(0, 0); }

int WriteStepsTaken() { return taken; }

bool WriteStepFails() {
  if (++taken != failAt) return false;
  errno = failWith;
  return true;
}

}  // namespace platform
