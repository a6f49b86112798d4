#include "app/view/ViewModeDialog.h"

#include <array>

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "tv/Validator.h"
#include "ui/Strings.h"

namespace {

constexpr std::uint16_t kHelpContext = 215;
constexpr std::uint16_t kOk = 1198;
constexpr std::uint16_t kTitlePrefix = 1213;
constexpr std::uint16_t kCancel = 1222;
constexpr std::uint16_t kName = 1223;
constexpr std::uint16_t kPicture = 1224;
constexpr int kFirstView = 10;
constexpr std::array<int, 5> kMappings = {1, 2, 3, 6, 7};
// Characters a DOS file name may hold; no path separator or dot can get into the name.
constexpr const char* kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-!#$%&'()@^{}~";

}  // namespace

TViewModeDialog::TViewModeDialog(const std::string& name, const std::string& description,
                                 int view, int charMode)
    : TDialog(tv::TRect(0, 0, 32, 14), name) {
  Options |= tv::ofCentered;
  HelpCtx = kHelpContext;
  Insert(std::make_unique<tv::TStaticText>(
      tv::TRect(2, 1, 30, 3), "\x03" + ui::MainString(kTitlePrefix) + description));
  Views = Insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(3, 3, 16, 8),
      std::vector<std::string>{"Hex", "Basic", "Text", "ASM", ui::MainString(kPicture)}));
  Views->SetValue(view >= kFirstView && view < kFirstView + 5
                      ? static_cast<std::uint32_t>(view - kFirstView)
                      : 0);
  Mappings = Insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(17, 3, 28, 8),
      std::vector<std::string>{"IBM", "CBM 1", "CBM 2", "SCR 1", "SCR 2"}));
  std::uint32_t mapping = 0;
  for (std::size_t i = 0; i < kMappings.size(); ++i)
    if (kMappings[i] == charMode) mapping = static_cast<std::uint32_t>(i);
  Mappings->SetValue(mapping);
  NameLine = Insert(std::make_unique<tv::TInputLine>(
      tv::TRect(14, 9, 24, 10), 8, std::make_unique<tv::TFilterValidator>(kNameCharacters)));
  NameLine->SetData(name);
  Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 9, 14, 10), ui::MainString(kName), NameLine));
  Insert(std::make_unique<tv::TButton>(tv::TRect(2, 11, 14, 13), ui::MainString(kOk), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(16, 11, 28, 13), ui::MainString(kCancel),
                                       tv::cmCancel, tv::bfNormal));
  SelectNext(false);
}

int TViewModeDialog::ChosenView() const { return kFirstView + static_cast<int>(Views->Value); }

int TViewModeDialog::ChosenMapping() const {
  return kMappings[std::min<std::size_t>(Mappings->Value, kMappings.size() - 1)];
}

std::string TViewModeDialog::BaseName() const {
  std::string name;
  const std::string allowed = kNameCharacters;
  for (char c : NameLine->Data()) {
    if (allowed.find(c) == std::string::npos) continue;
    name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (name.size() > 8) name.resize(8);
  return name.empty() ? "C64FILE" : name;
}
