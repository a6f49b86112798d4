#include "formats/PcNames.h"

#include "model/FileType.h"

namespace {

constexpr std::size_t kBaseLength = 8;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Deletes characters that satisfy `drop`, from the end backwards, not before `from`, while
// the name is longer than 8.
template <typename Drop>
void DropFromEnd(std::string& name, std::size_t from, Drop drop) {
  for (std::size_t i = name.size(); i > from && name.size() > kBaseLength; --i) {
    if (drop(name[i - 1])) name.erase(i - 1, 1);
  }
}

}  // namespace

std::string MakeDosName(const std::string& c64Name) {
  std::string name;
  for (char c : c64Name) {
    if (IsDigit(c) || IsUpper(c))
      name += c;
    else if (c == ' ' || c == '-')
      name += '_';
  }
  if (name.empty()) return "C64FILE";
  DropFromEnd(name, 0, [](char c) { return c == '_'; });
  std::size_t firstConsonant = 0;
  while (firstConsonant < name.size() && IsVowel(name[firstConsonant])) ++firstConsonant;
  DropFromEnd(name, firstConsonant + 1, IsVowel);
  DropFromEnd(name, 0, IsUpper);
  if (name.size() > kBaseLength) name.resize(kBaseLength);
  return name;
}

std::string PlainBaseName(const std::string& c64Name) {
  std::string name;
  for (char c : c64Name) {
    if (c == ' ' || c == '.') {
      if (name.empty() || name.back() != '_') name += '_';
    } else if (IsDigit(c) || IsUpper(c) || IsLower(c)) {
      name += c;
    }
  }
  if (name.empty()) return "C64FILE";
  if (name.size() > kBaseLength) name.resize(kBaseLength);
  return name;
}

char ContainerLetter(std::uint16_t fileType) {
  switch (fileType) {
    case ftype::Seq:
      return 'S';
    case ftype::Usr:
      return 'U';
    case ftype::Del:
      return 'D';
    case ftype::Rel:
      return 'R';
    case ftype::Frozen:
      return 'F';
    default:
      return 'P';
  }
}

std::string PlainExtension(std::uint16_t fileType, bool isCvt) {
  return isCvt ? "GEO" : TypeName(fileType, false);
}

std::uint16_t FileTypeOfLetter(char letter) {
  switch (letter) {
    case 'P':
    case 'p':
      return ftype::Prg;
    case 'S':
    case 's':
      return ftype::Seq;
    case 'U':
    case 'u':
      return ftype::Usr;
    case 'R':
    case 'r':
      return ftype::Rel;
    case 'F':
    case 'f':
      return ftype::Frozen;
    default:
      return 0;
  }
}
