// The medium rename dialog.
#include "ui/RenMediaDialog.h"

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/StaticText.h"
#include "ui/AppResources.h"
#include "ui/DirListViewer.h"
#include "ui/NameInput.h"

namespace ui {

TRenMediaDialog::TRenMediaDialog(MediumKind kind, const std::string& fileName,
                                 const std::string& mediumName)
    : TDialog(tv::TRect(19, 6, 57, kind == MediumKind::Drive ? 14 : 17), "") {
  auto texts = AppStrings("RenMediaBox");
  Title = texts->Get(1);
  Options |= tv::ofCentered;
  int r = 2;
  if (kind != MediumKind::Drive) {
    Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, 2, 36, 3), texts->Get(2) + fileName));
    FileLine = Insert(std::make_unique<TNotifyInputLine>(tv::TRect(17, 3, 27, 4),
                                                         kContainerNameLength, cmMediaFileEnter,
                                                         ContainerNameValidator(fileName)));
    FileLine->SetData(fileName);
    Insert(std::make_unique<tv::TLabel>(tv::TRect(2, 3, 17, 4), texts->Get(3), FileLine));
    r = 5;
  }
  const std::string preset = C64NameToInput(mediumName);
  Insert(std::make_unique<tv::TStaticText>(tv::TRect(3, r, 36, r + 1),
                                           texts->Get(kind == MediumKind::Image ? 4 : 8) + C64Text(mediumName)));
  NameLine = Insert(std::make_unique<TNotifyInputLine>(tv::TRect(17, r + 1, 35, r + 2),
                                                       kind == MediumKind::Image ? 16 : 24, cmMediaNameEnter,
                                                       C64NameValidator(preset)));
  NameLine->SetData(preset);
  Insert(std::make_unique<tv::TLabel>(tv::TRect(2, r + 1, 17, r + 2),
                                      texts->Get(kind == MediumKind::Image ? 5 : 9), NameLine));
  Insert(std::make_unique<tv::TButton>(tv::TRect(11, r + 3, 23, r + 5), texts->Get(6), tv::cmOK,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(tv::TRect(24, r + 3, 36, r + 5), texts->Get(7),
                                       tv::cmCancel, tv::bfNormal));
  SelectNext(false);
}

std::string TRenMediaDialog::NewFileName() const {
  return FileLine != nullptr ? FileLine->Data() : std::string();
}

std::string TRenMediaDialog::NewMediumName() const { return InputToC64Name(NameLine->Data()); }

void TRenMediaDialog::HandleEvent(tv::TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.What != tv::evBroadcast) return;
  if (event.Message.Command == cmMediaFileEnter) {
    SelectNext(false);
    ClearEvent(event);
  } else if (event.Message.Command == cmMediaNameEnter) {
    PutEvent(tv::TEvent::Command(tv::evCommand, tv::cmOK));
    ClearEvent(event);
  }
}

}  // namespace ui
