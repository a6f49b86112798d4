#include "formats/HostFolder.h"

#include <sys/stat.h>

#include "platform/HostFile.h"

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> HostFolder::Matches(const std::string& name) {
  std::vector<std::string> found;
  struct stat st {};
  if (::lstat(PathOf(name).c_str(), &st) == 0) found.push_back(name);
  for (const std::string& n : Names()) {
    if (n != name && SameNameIgnoringCase(n, name)) found.push_back(n);
  }
  return found;
}

const std::vector<std::string>& HostFolder::Names() {
  if (!listed_) {
    std::vector<platform::DirItem> items;
    platform::ListDirectory(dir_, items);
    for (auto& item : items) names_.push_back(std::move(item.Name));
    listed_ = true;
  }
  return names_;
}
