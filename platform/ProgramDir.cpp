#include "platform/ProgramDir.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {
std::string WithSlash(std::string folder) {
  if (folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}
}  // namespace

std::string ProgramDirectory() {
  if (const char* home = std::getenv("KELPTON_HOME"); home != nullptr && *home != '\0') {
    return WithSlash(home);
  }
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "./";
  std::string exe(buffer.data(), static_cast<std::size_t>(n));
  auto slash = exe.rfind('/');
  if (slash == std::string::npos) return "./";
  return exe.substr(0, slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

}  // namespace platform
