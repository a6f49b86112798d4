// What the name fields of the rename and format dialogs accept, and how a C64 name (PETSCII
// bytes) travels through an input line (UTF-8 text).
//
// C64 names take printable ASCII; a byte outside it that the old name already holds stays
// possible, so an untouched name comes back byte for byte. PC names take any text but '/'
// and NUL, and never "." or "..": a new name cannot leave its folder.
#pragma once

#include <memory>
#include <string>

#include "tv/Validator.h"

namespace ui {

// Each byte as the character of the same number (so bytes 0x20 to 0x7E are plain ASCII).
std::string C64NameToInput(const std::string& bytes);
// Back again; characters above 255 (not typeable through the filter) are dropped.
std::string InputToC64Name(const std::string& text);

// Printable ASCII and the characters of `presetText`.
std::unique_ptr<tv::TValidator> C64NameValidator(const std::string& presetText);
std::unique_ptr<tv::TValidator> PcNameValidator();
// A container's file name without extension: "-", digits, letters, "_", and the characters of
// the present name.
std::unique_ptr<tv::TValidator> ContainerNameValidator(const std::string& presetText);

// The longest names the fields take.
constexpr int kC64NameLength = 16;
constexpr int kPcNameLength = 64;

}  // namespace ui
