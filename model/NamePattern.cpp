#include "model/NamePattern.h"

#include <cstddef>

namespace {

constexpr std::size_t kNameLength = 16;
constexpr char kPadding = static_cast<char>(0xA0);

// The byte at `at` of the name as it sits in its 16-byte directory field.
char StoredByte(std::string_view name, std::size_t at) {
  return at < name.size() ? name[at] : kPadding;
}

// A PC file's name may be longer than a directory field; it then fills a field of its own.
std::size_t FieldLength(std::string_view name) {
  return name.size() > kNameLength ? name.size() : kNameLength;
}

}  // namespace

bool IsNamePattern(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool NameMatchesPattern(std::string_view pattern, std::string_view name) {
  const std::size_t field = FieldLength(name);
  std::size_t at = 0;
  for (; at < pattern.size(); ++at) {
    const char p = pattern[at];
    if (p == '*') return true;
    if (at >= field) return false;  // the name field has no byte left to compare
    const char c = StoredByte(name, at);
    if (p == c) continue;
    if (p != '?' || c == kPadding) return false;
  }
  // The pattern is used up: the name must end here too.
  return at >= field || StoredByte(name, at) == kPadding;
}
