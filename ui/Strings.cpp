// The main string list.
#include "ui/Strings.h"

#include "ui/AppResources.h"

namespace ui {

std::string MainString(std::uint16_t key) { return AppStrings("Strings")->Get(key); }

}  // namespace ui
