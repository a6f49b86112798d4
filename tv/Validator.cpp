// Input validators.
#include "tv/Validator.h"

#include <cstdlib>

#include "tv/Cells.h"
#include "tv/Program.h"

namespace tv {

void TValidator::Error() const {
  if (TProgram::Application != nullptr) TProgram::Application->Backend().Beep();
}

TFilterValidator::TFilterValidator(std::string valid) : valid_(FromUtf8(valid)) {}

bool TFilterValidator::IsValidInput(const std::string& text) const {
  for (char32_t c : FromUtf8(text))
    if (valid_.find(c) == std::u32string::npos) return false;
  return true;
}

TRangeValidator::TRangeValidator(long min, long max)
    : TFilterValidator(min < 0 ? "-0123456789" : "0123456789"), Min(min), Max(max) {}

bool TRangeValidator::IsValid(const std::string& text) const {
  if (text.empty() || !IsValidInput(text)) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0' && v >= Min && v <= Max;
}

}  // namespace tv
