// The read-error question of the disk copy.
#include "ui/ReadErrorBox.h"

#include "tv/Button.h"
#include "tv/FormatStr.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/Window.h"
#include "ui/AppResources.h"
#include "ui/Strings.h"

namespace ui {

std::uint16_t ShowReadErrorBox(const ReadErrorDetail& detail) {
  if (tv::TProgram::Application == nullptr) return readerror::Abort;
  auto texts = AppStrings("ReadErrorBox");
  auto d = std::make_unique<tv::TDialog>(tv::TRect(19, 8, 60, 17), texts->Get(1));
  d->HelpCtx = readerror::QuestionKey;
  d->Options |= tv::ofCentered;
  // Character 3 centres each line.
  const std::string text = "\x03" + tv::FormatStr(MainString(1124), {detail.track}) + " " +
                           tv::FormatStr(MainString(1125), {detail.sector}) + "\n\x03" +
                           tv::FormatStr(MainString(1139), {detail.status}) + "\n\x03" +
                           detail.message;
  d->Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 38, 5), text));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(1, 6, 13, 8), texts->Get(2), readerror::Skip,
                                          tv::bfDefault));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(14, 6, 26, 8), texts->Get(3),
                                          readerror::Retry, tv::bfNormal));
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(27, 6, 39, 8), texts->Get(4),
                                          readerror::Abort, tv::bfNormal));
  d->SelectNext(false);
  const std::uint16_t answer = tv::TProgram::Application->ExecuteDialog(std::move(d));
  return answer == readerror::Skip || answer == readerror::Retry ? answer : readerror::Abort;
}

}  // namespace ui
