// Loading the main menu bar.
#include "app/shell/MenuLoader.h"

namespace shell {

void ApplyKeyBindings(tv::TMenu& menu, const TKeyBinding* bindings) {
  for (const TKeyBinding* b = bindings; b != nullptr; b = b->Next.get()) {
    tv::TMenuItem* item = tv::FindMenuCommand(menu, b->Command);
    if (item == nullptr) continue;
    item->Param = b->Description;
    item->KeyCode = b->KeyCode;
  }
}

std::unique_ptr<tv::TMenu> LoadMainMenu(const tv::TResourceFile& resources,
                                        std::uint16_t driveType, const TKeyBinding* bindings) {
  const char* name = driveType == 1581 ? "Menu1581" : driveType == 0 ? "Menu0" : "Menu1541";
  std::unique_ptr<tv::TMenu> menu = resources.GetMenu(name);
  if (!menu) return nullptr;
  if (driveType == 1570 || driveType == 1571) {
    for (tv::TMenuItem& item : menu->Items) {
      if (item.Name == "~1~541") {
        item.Name = driveType == 1570 ? "~1~570" : "~1~571";
        break;
      }
    }
  }
  ApplyKeyBindings(*menu, bindings);
  return menu;
}

}  // namespace shell
