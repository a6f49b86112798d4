#include "formats/P00Header.h"

#include "formats/PcNames.h"

namespace p00 {

std::string NameField(const std::string& c64Name) {
  std::string field = c64Name.substr(0, kNameSize);
  field.resize(kNameSize, '\0');
  return field;
}

std::string BuildHeader(const std::string& c64Name, std::uint8_t recordLength) {
  std::string header("C64File", 7);
  header += '\0';
  header += NameField(c64Name);
  header += '\0';
  header += static_cast<char>(recordLength);
  return header;
}

bool IsContainer(const std::string& header) {
  return header.compare(0, 7, "C64File") == 0;
}

std::string StoredName(const std::string& header) {
  if (header.size() <= kNameAt) return {};
  std::string name = header.substr(kNameAt, kNameSize);
  if (const auto zero = name.find('\0'); zero != std::string::npos) name.resize(zero);
  // Some tools pad with 0xA0 as on a disk; that fill is never part of a C64 name.
  while (!name.empty() && static_cast<unsigned char>(name.back()) == 0xA0) name.pop_back();
  return name;
}

bool MayBeContainer(const std::string& fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string::npos || dot + 1 >= fileName.size() || fileName.size() < 2) {
    return false;
  }
  const char last = fileName[fileName.size() - 1];
  const char before = fileName[fileName.size() - 2];
  const bool digits = last >= '0' && last <= '9' && before >= '0' && before <= '9';
  return digits && FileTypeOfLetter(fileName[dot + 1]) != 0;
}

}  // namespace p00
