// The language question.
#include "app/shell/LanguageDialog.h"

#include <memory>

#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/Window.h"
#include "app/shell/HelpContexts.h"

namespace shell {

std::uint16_t AskLanguage() {
  using namespace tv;
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "language");
  d->Options |= ofCentered;
  d->HelpCtx = hcLanguage;
  d->Insert(std::make_unique<TStaticText>(TRect(4, 2, 36, 4),
                                          "Do you wish the german or english user interface"));
  d->Insert(std::make_unique<TButton>(TRect(7, 5, 19, 7), "~G~erman", cmOK, bfNormal));
  auto* english =
      d->Insert(std::make_unique<TButton>(TRect(20, 5, 33, 7), "~E~nglish", cmCancel, bfDefault));
  // A focused button takes Enter; focus the default so that Enter keeps English.
  d->SetCurrent(english, SelectMode::Normal);
  if (TProgram::DeskTop == nullptr) return cmCancel;
  return TProgram::DeskTop->ExecView(d);
}

}  // namespace shell
