// A seam for tests: makes one step of writing to the host fail as a full disk (ENOSPC), a
// failing disk (EIO) or a read-only file system (EROFS) would. The steps counted are those
// that change what is stored: opening a file for writing, each write, truncate and fsync,
// the close of a file that was written to, and each rename. A test counts the steps of an
// operation once, then runs it again failing the first, the second, ... step in turn.
//
// Only tests arm it; with nothing armed it only counts.
#pragma once

namespace platform {

// Fails the `step`-th write step from now (1 is the next one) with `error` (an errno value);
// later steps succeed again. Also restarts the count.
void FailWriteStep(int step, int error);
// Disarms any fault and restarts the count.
void ResetWriteSteps();
// Write steps taken since the last FailWriteStep or ResetWriteSteps.
int WriteStepsTaken();

// Called by the host file layer before each write step: true (with errno set) when this step
// is the one to fail.
bool WriteStepFails();

}  // namespace platform
