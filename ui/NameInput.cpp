// Name fields: filters and the byte/text conversion of C64 names.
#include "ui/NameInput.h"

#include <cstdint>

#include "formats/PcFiles.h"
#include "tv/Cells.h"

namespace ui {

namespace {

std::string PrintableAscii() {
  std::string s;
  for (char c = 0x20; c < 0x7F; ++c) s += c;
  return s;
}

// Names that are not final yet may pass through "." (".hidden"), but ".." can never become
// a name, so it cannot even be typed.
class TPcNameValidator : public tv::TValidator {
 public:
  bool IsValidInput(const std::string& text) const override {
    return text.find('/') == std::string::npos && text.find('\0') == std::string::npos &&
           text != "..";
  }
  bool IsValid(const std::string& text) const override { return IsPlainPcName(text); }
};

}  // namespace

std::string C64NameToInput(const std::string& bytes) {
  std::u32string text;
  for (char b : bytes) text += static_cast<char32_t>(static_cast<std::uint8_t>(b));
  return tv::ToUtf8(text);
}

std::string InputToC64Name(const std::string& text) {
  std::string bytes;
  for (char32_t c : tv::FromUtf8(text))
    if (c < 0x100) bytes += static_cast<char>(static_cast<unsigned char>(c));
  return bytes;
}

std::unique_ptr<tv::TValidator> C64NameValidator(const std::string& presetText) {
  return std::make_unique<tv::TFilterValidator>(PrintableAscii() + presetText);
}

std::unique_ptr<tv::TValidator> PcNameValidator() { return std::make_unique<TPcNameValidator>(); }

std::unique_ptr<tv::TValidator> ContainerNameValidator(const std::string& presetText) {
  return std::make_unique<tv::TFilterValidator>(
      "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz" + presetText);
}

}  // namespace ui
