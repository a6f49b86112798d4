// The status line with hints.
#include "app/shell/HintStatusLine.h"

#include "app/shell/HelpContexts.h"
#include "tv/Commands.h"
#include "tv/FormatStr.h"
#include "tv/Keys.h"

namespace shell {

THintStatusLine::THintStatusLine(const tv::TRect& bounds, std::vector<tv::TStatusDef> defs,
                                 std::unique_ptr<tv::TStringList> messages,
                                 std::uint16_t driveType)
    : tv::TStatusLine(bounds, std::move(defs)), messages_(std::move(messages)),
      driveType_(driveType) {}

std::string THintStatusLine::Hint(std::uint16_t helpCtx) {
  if (!messages_) return {};
  std::string text = messages_->Get(helpCtx);
  if (helpCtx == hcDrivePanel || helpCtx == hcDriveMenu)
    text = tv::FormatStr(text, {static_cast<int>(driveType_)});
  return text;
}

void THintStatusLine::Draw() {
  tv::TStatusLine::Draw();
  if (!work_.empty()) WriteStr(11, 0, work_, 1);
}

void THintStatusLine::ShowWork(const std::string& text) {
  work_ = text;
  DrawView();
}

std::unique_ptr<THintStatusLine> BuildStatusLine(const tv::TRect& bounds,
                                                 const tv::TResourceFile* resources,
                                                 std::uint16_t driveType) {
  using namespace tv;
  std::unique_ptr<TStringList> labels, messages;
  if (resources != nullptr) {
    labels = resources->GetStrings("StatusLine");
    messages = resources->GetStrings("StatusMessage");
  }
  auto label = [&](std::uint16_t key) { return labels ? labels->Get(key) : std::string(); };
  TStatusDef full{0, 99,
                  {{label(1000), kbAltX, cmQuit},
                   {label(1001), kbF1, cmHelp},
                   {label(1002), kbAltF3, cmClose},
                   {label(1003), kbF6, cmNext},
                   {"", kbF10, cmMenu}}};
  TStatusDef helpOnly{100, 0xFFFF, {{label(1001), kbF1, cmHelp}}};
  return std::make_unique<THintStatusLine>(
      bounds, std::vector<TStatusDef>{std::move(full), std::move(helpOnly)}, std::move(messages),
      driveType);
}

}  // namespace shell
