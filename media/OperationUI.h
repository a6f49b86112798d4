// The narrow interface through which media and filesystem operations show progress, poll
// the Esc key and ask the user. The full-screen program installs windows behind it; the
// command-line tool and the tests leave the default, which shows nothing, never sees Esc
// and answers every question with its default.
#pragma once

#include <cstdint>
#include <string>

// Kinds of progress display.
enum class ProgressKind : std::uint8_t {
  ImageRead = 1,   // track and sector counters while an image is read
  FileBlocks = 2,  // a block counter while a file travels
  Directory = 3,   // a slot counter while a directory is read
  ImageWrite = 4,  // track and sector counters while an image is written
  TrackMap = 5,    // a map of every sector of the disk
};

// A progress title: an optional literal prefix (a file name), then an optional resource
// string formatted with one number.
struct ProgressText {
  std::string prefix;
  int key = 0;  // 0: no resource string
  std::int32_t param = 0;
};

class OperationUI {
 public:
  virtual ~OperationUI() = default;

  // Opens a progress display for `total` steps; its title and line are given as texts to
  // build from the resource file.
  virtual void ProgressOpen(ProgressKind /*kind*/, int /*total*/, const ProgressText& /*title*/,
                            int /*lineKey*/) {}
  // Counters show `a` (and `b`); a track map sets the state of track a, sector b
  // (0 done, 2 skipped as free, 3 error).
  virtual void ProgressUpdate(int /*a*/, int /*b*/, int /*state*/) {}
  virtual void ProgressClose() {}

  // True when the user pressed Esc since the last poll.
  virtual bool EscPressed() { return false; }

  // A small window saying what a short closing step does (scratching a partial file, say)
  // until NoticeClose: its title is string `titleKey` formatted with string `titleArgKey`, its
  // line string `lineKey` formatted with `name`.
  virtual void NoticeOpen(int /*titleKey*/, int /*titleArgKey*/, int /*lineKey*/,
                          const std::string& /*name*/) {}
  virtual void NoticeClose() {}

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

// Shows a notice for one scope.
class NoticeScope {
 public:
  NoticeScope(int titleKey, int titleArgKey, int lineKey, const std::string& name) {
    CurrentUI().NoticeOpen(titleKey, titleArgKey, lineKey, name);
  }
  ~NoticeScope() { CurrentUI().NoticeClose(); }
  NoticeScope(const NoticeScope&) = delete;
  NoticeScope& operator=(const NoticeScope&) = delete;
};

// Opens a progress display for one scope and closes it at the end of the scope.
class ProgressScope {
 public:
  ProgressScope(bool show, ProgressKind kind, int total, const ProgressText& title, int lineKey)
      : show_(show) {
    if (show_) CurrentUI().ProgressOpen(kind, total, title, lineKey);
  }
  ~ProgressScope() {
    if (show_) CurrentUI().ProgressClose();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  // Counts one more step on a counter display.
  void Step() {
    if (show_) CurrentUI().ProgressUpdate(++done_, 0, 0);
  }
  void Update(int a, int b, int state) {
    if (show_) CurrentUI().ProgressUpdate(a, b, state);
  }

 private:
  bool show_;
  int done_ = 0;
};
