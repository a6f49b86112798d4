#include "formats/PcCommon.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/Status.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace pcfiles {

std::string WithSlash(const std::string& dir) {
  if (dir.empty()) return "./";
  return dir.back() == '/' ? dir : dir + '/';
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadStart(const std::string& path, std::size_t size, std::string& bytes) {
  bytes.clear();
  if (!IsRegularFile(path)) return false;
  platform::HostFile file;
  if (file.Open(path, platform::OpenMode::ReadOnly) != platform::dos::Ok) return false;
  bytes.resize(size);
  std::size_t got = 0;
  if (file.ReadSome(bytes.data(), size, got) != platform::dos::Ok) return false;
  bytes.resize(got);
  return true;
}

std::uint8_t WriteFailure(int dosError) {
  return dosError == platform::dos::WriteProtected || dosError == platform::dos::OpenWriteProtected
             ? status::WriteProtected
             : status::WriteError;
}

std::string ContainerName(const std::string& base, char letter, int number) {
  char ext[8];
  std::snprintf(ext, sizeof ext, ".%c%02d", letter, number);
  return base + ext;
}

}  // namespace pcfiles
