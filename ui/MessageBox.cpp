// Message box and error box.
#include "ui/MessageBox.h"

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/Window.h"
#include "ui/AppResources.h"

namespace ui {

namespace {
std::string Cut(const std::string& s, std::size_t max) {
  std::u32string u = tv::FromUtf8(s);
  if (u.size() > max) u.resize(max);
  return tv::ToUtf8(u);
}

constexpr int kButtonWidth = 11;
constexpr std::uint16_t kButtonCommands[4] = {tv::cmYes, tv::cmNo, tv::cmOK, tv::cmCancel};
}  // namespace

std::uint16_t MessageBoxRect(const tv::TRect& r, const std::string& text,
                             const tv::FormatArgs& params, std::uint16_t options) {
  using namespace tv;
  auto labels = AppStrings("MessageBox");
  auto dialog = std::make_unique<TDialog>(
      r, Cut(labels->Get(static_cast<std::uint16_t>(5 + (options & 3))), 11));
  TPoint size = dialog->Size;
  dialog->Insert(std::make_unique<TStaticText>(TRect(3, 2, size.X - 2, size.Y - 3),
                                               params.empty() ? text : FormatStr(text, params)));
  int count = 0;
  for (int i = 0; i < 4; ++i)
    if (options & (0x100 << i)) ++count;
  int sum = -2 + count * (kButtonWidth + 2);
  int x = (size.X - sum) / 2;
  for (int i = 0; i < 4; ++i) {
    if (!(options & (0x100 << i))) continue;
    dialog->Insert(std::make_unique<TButton>(
        TRect(x, size.Y - 3, x + kButtonWidth, size.Y - 1),
        Cut(labels->Get(static_cast<std::uint16_t>(i + 1)), 7), kButtonCommands[i], bfNormal));
    x += kButtonWidth + 2;
  }
  dialog->SelectNext(false);
  TGroup* owner = (options & mfInsertInApp) || TProgram::DeskTop == nullptr
                      ? static_cast<TGroup*>(TProgram::Application)
                      : static_cast<TGroup*>(TProgram::DeskTop);
  if (owner == nullptr) return cmCancel;
  return owner->ExecView(dialog);
}

std::uint16_t MessageBox(const std::string& text, const tv::FormatArgs& params,
                         std::uint16_t options) {
  using namespace tv;
  TGroup* owner = (options & mfInsertInApp) || TProgram::DeskTop == nullptr
                      ? static_cast<TGroup*>(TProgram::Application)
                      : static_cast<TGroup*>(TProgram::DeskTop);
  TPoint s = owner != nullptr ? owner->Size : TPoint{80, 25};
  int left = (s.X - 40) / 2, top = (s.Y - 9) / 2;
  return MessageBoxRect(TRect(left, top, left + 40, top + 9), text, params, options);
}

tv::TRect ErrorBoxRect(const std::string& text, bool withPrefix, int screenHeight) {
  int w = tv::TextWidth(text) + 6;  // taken before the prefix is added
  int h = withPrefix ? 9 : 7;
  int x = (80 - w) / 2 - 1;  // the screen is always taken as 80 columns wide
  int y = (screenHeight - h) / 2 - 2;
  return tv::TRect(x, y, x + w, y + h);
}

void ShowError(std::uint16_t code, const std::string& prefix) {
  auto errors = AppStrings("Errors");
  std::string text = errors->Get(code);
  if (text.empty()) text = errors->Get(109) + std::to_string(code);
  int height = tv::TProgram::Application ? tv::TProgram::Application->Size.Y : 25;
  tv::TRect r = ErrorBoxRect(text, !prefix.empty(), height);
  if (!prefix.empty()) text = prefix + "\r\r\x03" + text;
  if (tv::TProgram::Application != nullptr) tv::TProgram::Application->DiscardPendingKeys();
  MessageBoxRect(r, "\x03" + text, {}, mfError | mfOKButton);
}

}  // namespace ui
