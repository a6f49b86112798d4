// The full-screen program's side of the media layer's progress interface: progress windows
// on the desktop, Esc read from the keyboard between blocks, questions in message boxes.
// The application installs one with InstallUI for its lifetime.
#pragma once

#include <vector>

#include "media/OperationUI.h"
#include "ui/ProgressWindow.h"

namespace ui {

class TWindowUI : public OperationUI {
 public:
  ~TWindowUI() override;
  void ProgressOpen(ProgressKind kind, int total, const ProgressText& title, int lineKey) override;
  void ProgressUpdate(int a, int b, int state) override;
  void ProgressClose() override;
  bool EscPressed() override;
  int Ask(int questionKey, const std::string& detail, int defaultAnswer) override;
  void NoticeOpen(int titleKey, int titleArgKey, int lineKey, const std::string& name) override;
  void NoticeClose() override;

  // The innermost open progress window, nullptr when none.
  TProgressWindow* Current() const { return windows_.empty() ? nullptr : windows_.back(); }

 private:
  std::vector<TProgressWindow*> windows_;  // owned by the desktop while open
  tv::TView* notice_ = nullptr;             // likewise
};

// Reads one waiting key, if any, and throws it away.
void FlushKey();

}  // namespace ui
