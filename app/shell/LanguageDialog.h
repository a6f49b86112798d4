// The language question of the first start with both resource files installed. Its texts are
// built into the program (the resource file is what it chooses). Returns cmOK (10) for German;
// anything else (English, the default button, or Esc) keeps English.
#pragma once

#include <cstdint>

namespace shell {

std::uint16_t AskLanguage();

}  // namespace shell
