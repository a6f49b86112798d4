// The file type dialog.
#include "ui/ChAttribDialog.h"

#include <array>

#include "model/FileType.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"

namespace ui {

namespace {
// Entry types in the order of the radio buttons.
constexpr std::array<std::uint16_t, 5> kTypes = {ftype::Prg, ftype::Seq, ftype::Rel, ftype::Usr,
                                                 ftype::Del};
}  // namespace

std::uint32_t AttribIndex(std::uint16_t fileType) {
  for (std::size_t i = 0; i < kTypes.size(); ++i)
    if (kTypes[i] == fileType) return static_cast<std::uint32_t>(i);
  return 0;
}

std::uint16_t AttribType(std::uint32_t index) {
  return index < kTypes.size() ? kTypes[index] : kTypes[0];
}

TChAttribDialog::TChAttribDialog(const std::string& title, std::uint16_t fileType,
                                 std::uint8_t flags)
    : TDialog(tv::TRect(1, 1, 27, 14), title) {
  auto texts = AppStrings("ChAttribBox");
  Options |= tv::ofCentered;
  Types = Insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(8, 2, 17, 7), std::vector<std::string>{"PRG", "SEQ", "REL", "USR", "DEL"}));
  Types->SetValue(AttribIndex(fileType));
  Insert(std::make_unique<tv::TLabel>(tv::TRect(6, 1, 17, 2), texts->Get(3), Types));
  Lock = Insert(std::make_unique<tv::TCheckBoxes>(tv::TRect(2, 8, 23, 9),
                                                  std::vector<std::string>{texts->Get(4)}));
  Lock->Value = (flags & eflag::Locked) != 0 ? 1 : 0;
  Insert(std::make_unique<tv::TButton>(tv::TRect(1, 10, 12, 12), texts->Get(1), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(13, 10, 24, 12), texts->Get(2), tv::cmCancel,
                                       tv::bfNormal));
  SelectNext(false);
}

void TChAttribDialog::HideLock() {
  Lock->Hide();
  Lock->Value = 0;
}

std::uint16_t TChAttribDialog::ChosenType() const { return AttribType(Types->Value); }

bool TChAttribDialog::Locked() const { return (Lock->State & tv::sfVisible) && (Lock->Value & 1); }

}  // namespace ui
