// The sort order dialog.
#include "ui/SortTypeDialog.h"

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/Strings.h"

namespace ui {

TSortTypeDialog::TSortTypeDialog(std::uint32_t preset)
    : TDialog(tv::TRect(1, 1, 27, 12), MainString(1206)) {
  auto texts = AppStrings("SortTypBox");
  Options |= tv::ofCentered;
  Order = Insert(std::make_unique<tv::TRadioButtons>(
      tv::TRect(5, 2, 20, 5), std::vector<std::string>{texts->Get(4), texts->Get(5), texts->Get(6)}));
  Order->SetValue(preset < 3 ? preset : 0);
  Insert(std::make_unique<tv::TLabel>(tv::TRect(4, 1, 20, 2), texts->Get(3), Order));
  Descending = Insert(std::make_unique<tv::TCheckBoxes>(tv::TRect(5, 6, 20, 7),
                                                        std::vector<std::string>{texts->Get(7)}));
  Insert(std::make_unique<tv::TButton>(tv::TRect(1, 8, 12, 10), texts->Get(1), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(13, 8, 24, 10), texts->Get(2), tv::cmCancel,
                                       tv::bfNormal));
  SelectNext(false);
}

}  // namespace ui
