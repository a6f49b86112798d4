// The plain-or-container question.
#include "ui/CopyMessageBox.h"

#include "tv/Button.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/Window.h"
#include "ui/AppResources.h"

namespace ui {

std::uint16_t CopyMessageBox(const std::string& question) {
  auto texts = AppStrings("CopyMessageBox");
  auto d = std::make_unique<tv::TDialog>(tv::TRect(19, 8, 60, 15), texts->Get(1));
  d->HelpCtx = 2;
  d->Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 38, 3), question));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(1, 4, 13, 6), texts->Get(2), tv::cmNo,
                                          tv::bfDefault));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(14, 4, 26, 6), texts->Get(3), tv::cmYes,
                                          tv::bfNormal));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(27, 4, 39, 6), texts->Get(4), tv::cmCancel,
                                          tv::bfNormal));
  d->SelectNext(false);
  if (tv::TProgram::Application == nullptr) return tv::cmCancel;
  return tv::TProgram::Application->ExecuteDialog(std::move(d));
}

}  // namespace ui
