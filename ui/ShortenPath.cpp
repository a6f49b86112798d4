// Shortening a path for a title.
#include "ui/ShortenPath.h"

namespace ui {

std::string ShortenPath(const std::string& path) {
  std::string s = path;
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  if (path.size() <= 21) return s;
  bool cut = false;
  while (s.size() > 17) {
    const std::size_t slash = s.find('/', 1);
    // A last folder name longer than the limit has nothing left to leave out before it.
    if (slash == std::string::npos) break;
    s.erase(1, slash);
    cut = true;
  }
  if (cut) s.insert(1, ".../");
  return s;
}

}  // namespace ui
