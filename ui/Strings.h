// Texts of the main string list "Strings" of the resource file, by number.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

std::string MainString(std::uint16_t key);

}  // namespace ui
