// The narrow interface through which media and filesystem operations show progress, poll
// the Esc key and ask the user. The full-screen program installs windows behind it; the
// command-line tool and the tests leave the default, which shows nothing, never sees Esc
// and answers every question with its default.
#pragma once

#include <cstdint>
#include <string>

// Kinds of progress display.
enum class ProgressKind : std::uint8_t {
  TrackMap = 1,   // a map of the disk's tracks and sectors
  Blocks = 2,     // a count of blocks
  Slots = 3,      // a count of directory slots over the disk's tracks
};

class OperationUI {
 public:
  virtual ~OperationUI() = default;

  // Opens a progress display for `total` steps; titles and lines are resource string keys.
  virtual void ProgressOpen(ProgressKind /*kind*/, int /*total*/, int /*titleKey*/,
                            int /*lineKey*/) {}
  virtual void ProgressStep(int /*done*/) {}
  virtual void ProgressClose() {}

  // True when the user pressed Esc since the last poll.
  virtual bool EscPressed() { return false; }

  // Asks a question identified by a resource string key; returns the chosen answer, or
  // `defaultAnswer` when nobody can be asked.
  virtual int Ask(int /*questionKey*/, const std::string& /*detail*/, int defaultAnswer) {
    return defaultAnswer;
  }
};

// The interface in force; never null.
OperationUI& CurrentUI();
// Installs `ui` (nullptr restores the silent default) and returns the previous one.
OperationUI* InstallUI(OperationUI* ui);

// Opens a progress display for one scope and closes it at the end of the scope.
class ProgressScope {
 public:
  ProgressScope(bool show, ProgressKind kind, int total, int titleKey, int lineKey)
      : show_(show) {
    if (show_) CurrentUI().ProgressOpen(kind, total, titleKey, lineKey);
  }
  ~ProgressScope() {
    if (show_) CurrentUI().ProgressClose();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  void Step() {
    if (show_) CurrentUI().ProgressStep(++done_);
  }

 private:
  bool show_;
  int done_ = 0;
};
