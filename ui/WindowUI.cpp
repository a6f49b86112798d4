// Progress windows, Esc polling and questions for the media layer.
#include "ui/WindowUI.h"

#include <cctype>
#include <cstdlib>

#include "tv/Desktop.h"
#include "tv/FormatStr.h"
#include "tv/Keys.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/Window.h"
#include "ui/MessageBox.h"
#include "ui/ReadErrorBox.h"
#include "ui/Strings.h"

namespace ui {

TWindowUI::~TWindowUI() {
  NoticeClose();
  while (!windows_.empty()) ProgressClose();
}

void TWindowUI::ProgressOpen(ProgressKind kind, int total, const ProgressText& title,
                             int lineKey) {
  std::string first = title.prefix;
  if (!first.empty() && title.key != 0) first += ' ';  // "GAME (12 blocks)"
  if (title.key != 0)
    first += tv::FormatStr(MainString(static_cast<std::uint16_t>(title.key)), {title.param});
  const std::string second = lineKey != 0 ? MainString(static_cast<std::uint16_t>(lineKey)) : "";
  auto w = std::make_unique<TProgressWindow>(first, second, static_cast<int>(kind), total);
  TProgressWindow* p = w.get();
  if (tv::TProgram::DeskTop != nullptr) {
    tv::TProgram::DeskTop->Insert(std::move(w));
    windows_.push_back(p);
  } else {
    windows_.push_back(nullptr);  // nowhere to show it: updates go nowhere
  }
}

void TWindowUI::ProgressUpdate(int a, int b, int state) {
  if (TProgressWindow* w = Current()) w->UpdateProgress(a, b, state);
}

void TWindowUI::ProgressClose() {
  if (windows_.empty()) return;
  TProgressWindow* w = windows_.back();
  windows_.pop_back();
  if (w != nullptr && tv::TProgram::DeskTop != nullptr) tv::TProgram::DeskTop->Destroy(w);
}

bool TWindowUI::EscPressed() {
  auto* app = tv::TProgram::Application;
  if (app == nullptr) return false;
  tv::TEvent e;
  while (app->EventAvail()) {
    app->GetEvent(e);
    if (e.What == tv::evKeyDown && e.KeyDown.KeyCode == tv::kbEsc) return true;
  }
  return false;
}

int TWindowUI::Ask(int questionKey, const std::string& detail, int defaultAnswer) {
  if (questionKey == readerror::QuestionKey) {
    ReadErrorDetail block;
    if (!ReadErrorDetail::Decode(detail, block)) return defaultAnswer;
    return ShowReadErrorBox(block);
  }
  const std::string text = MainString(static_cast<std::uint16_t>(questionKey));
  tv::FormatArgs args;
  const bool number = !detail.empty() && std::isdigit(static_cast<unsigned char>(detail[0]));
  if (number) args.emplace_back(std::strtoll(detail.c_str(), nullptr, 10));
  else args.emplace_back(detail);
  // A question with no answer to choose is a message: it is shown and the default stands.
  if (defaultAnswer == 0) {
    MessageBox(text, args, mfError | mfOKButton);
    return 0;
  }
  return MessageBox(text, args, mfConfirmation | mfYesNoCancel);
}

// The title of a notice: the question text with the word filled in reads as a heading once its
// surrounding and doubled blanks are gone ("Delete  file?" becomes "Delete file?").
static std::string NoticeTitle(const std::string& text) {
  std::string title;
  for (char c : text) {
    if (c == ' ' && (title.empty() || title.back() == ' ')) continue;
    title += c;
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

void TWindowUI::NoticeOpen(int titleKey, int titleArgKey, int lineKey, const std::string& name) {
  NoticeClose();
  if (tv::TProgram::DeskTop == nullptr) return;
  const std::string title = NoticeTitle(tv::FormatStr(
      MainString(static_cast<std::uint16_t>(titleKey)),
      {MainString(static_cast<std::uint16_t>(titleArgKey))}));
  auto w = std::make_unique<tv::TDialog>(tv::TRect(25, 8, 55, 13), title);
  w->Insert(std::make_unique<tv::TStaticText>(
      tv::TRect(2, 2, 29, 3),
      tv::FormatStr(MainString(static_cast<std::uint16_t>(lineKey)), {name})));
  notice_ = tv::TProgram::DeskTop->Insert(std::move(w));
}

void TWindowUI::NoticeClose() {
  if (notice_ != nullptr && tv::TProgram::DeskTop != nullptr) tv::TProgram::DeskTop->Destroy(notice_);
  notice_ = nullptr;
}

void FlushKey() {
  auto* app = tv::TProgram::Application;
  if (app == nullptr || !app->EventAvail()) return;
  tv::TEvent e;
  app->GetEvent(e);
  if (e.What != tv::evKeyDown) app->PutEvent(e);  // only a key is thrown away
}

}  // namespace ui
