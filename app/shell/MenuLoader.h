// Builds the menu tree of the main menu bar: "Menu1581" for a 1581, "Menu0" without a drive,
// "Menu1541" otherwise (its drive menu renamed for a 1570 or 1571), with the user's key
// bindings applied: the item of a bound command shows the binding's hint and takes its key.
#pragma once

#include <memory>

#include "config/Config.h"
#include "tv/Menu.h"
#include "tv/Resource.h"

namespace shell {

// nullptr when the resource file lacks the menu.
std::unique_ptr<tv::TMenu> LoadMainMenu(const tv::TResourceFile& resources,
                                        std::uint16_t driveType, const TKeyBinding* bindings);

// Applies the bindings in list order; a later binding of the same command overwrites an
// earlier one. Bindings of commands no item carries change nothing.
void ApplyKeyBindings(tv::TMenu& menu, const TKeyBinding* bindings);

}  // namespace shell
