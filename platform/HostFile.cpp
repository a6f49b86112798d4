#include "platform/HostFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/DosError.h"
#include "platform/WriteFaults.h"

namespace platform {

namespace {
int Fail(IoDirection direction) { return DosErrorFromErrno(errno, direction); }

// A missing name whose folder is missing too is a missing path (3), as on DOS; Linux says
// ENOENT for both.
int FailFor(const std::string& path, IoDirection direction) {
  if (errno != ENOENT) return Fail(direction);
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  struct stat st {};
  const bool folderThere = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return folderThere ? dos::FileNotFound : dos::PathNotFound;
}
}  // namespace

HostFile::~HostFile() { Close(); }

HostFile::HostFile(HostFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), written_(other.written_) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    written_ = other.written_;
  }
  return *this;
}

int HostFile::Open(const std::string& path, OpenMode mode) {
  Close();
  int flags = O_CLOEXEC;
  IoDirection direction = IoDirection::OpenForWrite;
  switch (mode) {
    case OpenMode::ReadOnly:
      flags |= O_RDONLY;
      direction = IoDirection::OpenForRead;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case OpenMode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  if (mode != OpenMode::ReadOnly && WriteStepFails()) return FailFor(path, direction);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FailFor(path, direction);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return dos::AccessDenied;
  }
  fd_ = fd;
  return dos::Ok;
}

int HostFile::ReadSome(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return dos::FileNotOpen;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = ::read(fd_, out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(IoDirection::Read);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return dos::Ok;
}

int HostFile::Read(void* buffer, std::size_t size) {
  std::size_t got = 0;
  int err = ReadSome(buffer, size, got);
  if (err != dos::Ok) return err;
  return got == size ? dos::Ok : dos::DiskReadError;
}

int HostFile::Write(const void* buffer, std::size_t size) {
  if (fd_ < 0) return dos::FileNotOpen;
  if (WriteStepFails()) return Fail(IoDirection::Write);
  written_ = true;
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, in + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(IoDirection::Write);
    }
    done += static_cast<std::size_t>(n);
  }
  return dos::Ok;
}

int HostFile::Seek(std::int64_t position) {
  if (fd_ < 0) return dos::FileNotOpen;
  if (position < 0) return dos::DiskReadError;
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return Fail(IoDirection::Read);
  return dos::Ok;
}

int HostFile::Size(std::int64_t& size) const {
  size = 0;
  if (fd_ < 0) return dos::FileNotOpen;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return Fail(IoDirection::Read);
  size = st.st_size;
  return dos::Ok;
}

int HostFile::Truncate(std::int64_t size) {
  if (fd_ < 0) return dos::FileNotOpen;
  if (WriteStepFails()) return Fail(IoDirection::Write);
  written_ = true;
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(IoDirection::Write);
  return dos::Ok;
}

int HostFile::Sync() {
  if (fd_ < 0) return dos::FileNotOpen;
  if (WriteStepFails()) return Fail(IoDirection::Write);
  if (::fsync(fd_) != 0 && errno != EINVAL) return Fail(IoDirection::Write);
  return dos::Ok;
}

int HostFile::Close() {
  if (fd_ < 0) return dos::Ok;
  const int fd = std::exchange(fd_, -1);
  // The close of a written file can report a write that failed late; the descriptor is gone
  // either way.
  const bool injected = std::exchange(written_, false) && WriteStepFails();
  const int err = errno;
  if (::close(fd) != 0 && errno != EINTR) return Fail(IoDirection::Write);
  if (injected) {
    errno = err;
    return Fail(IoDirection::Write);
  }
  return dos::Ok;
}

int EraseFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return FailFor(path, IoDirection::OpenForWrite);
  return dos::Ok;
}

int RenameFile(const std::string& from, const std::string& to) {
  if (WriteStepFails()) return FailFor(to, IoDirection::OpenForWrite);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return FailFor(::access(from.c_str(), F_OK) == 0 ? to : from, IoDirection::OpenForWrite);
  }
  return dos::Ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int FileSize(const std::string& path, std::int64_t& size) {
  struct stat st {};
  size = 0;
  if (::stat(path.c_str(), &st) != 0) return FailFor(path, IoDirection::OpenForRead);
  size = st.st_size;
  return dos::Ok;
}

int MakeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return FailFor(path, IoDirection::OpenForWrite);
  return dos::Ok;
}

int RemoveDirectory(const std::string& path) {
  if (::rmdir(path.c_str()) != 0) return Fail(IoDirection::OpenForWrite);
  return dos::Ok;
}

int ListDirectory(const std::string& path, std::vector<DirItem>& items) {
  items.clear();
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (dir == nullptr) {
    return errno == ENOENT ? dos::PathNotFound : Fail(IoDirection::OpenForRead);
  }
  std::string base = path;
  if (!base.empty() && base.back() != '/') base += '/';
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirItem item;
    item.Name = name;
    struct stat st {};
    if (::stat((base + name).c_str(), &st) == 0) {
      item.IsDirectory = S_ISDIR(st.st_mode);
      item.Size = st.st_size;
      item.ReadOnly = ::access((base + name).c_str(), W_OK) != 0;
    }
    items.push_back(std::move(item));
  }
  ::closedir(dir);
  std::sort(items.begin(), items.end(),
            [](const DirItem& a, const DirItem& b) { return a.Name < b.Name; });
  return dos::Ok;
}

int FreeSpace(const std::string& path, std::uint64_t& bytes) {
  bytes = 0;
  struct statvfs vfs {};
  if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0) {
    return Fail(IoDirection::OpenForRead);
  }
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return dos::Ok;
}

int WriteWholeFile(const std::string& path, const std::string& data) {
  std::string temp = path + ".kelpton-tmp";
  HostFile file;
  int err = file.Open(temp, OpenMode::Create);
  if (err != dos::Ok) return err;
  err = file.Write(data.data(), data.size());
  if (err == dos::Ok) err = file.Sync();
  int closeErr = file.Close();
  if (err == dos::Ok) err = closeErr;
  if (err == dos::Ok) err = RenameFile(temp, path);
  if (err != dos::Ok) ::unlink(temp.c_str());
  return err;
}

int WriteNewFile(const std::string& path, const std::string& data) {
  HostFile file;
  int err = file.Open(path, OpenMode::CreateNew);
  if (err != dos::Ok) return err;
  err = file.Write(data.data(), data.size());
  const int closeErr = file.Close();
  if (err == dos::Ok) err = closeErr;
  if (err != dos::Ok) ::unlink(path.c_str());
  return err;
}

int ReadWholeFile(const std::string& path, std::string& data) {
  data.clear();
  HostFile file;
  int err = file.Open(path, OpenMode::ReadOnly);
  if (err != dos::Ok) return err;
  std::int64_t size = 0;
  err = file.Size(size);
  if (err != dos::Ok) return err;
  data.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  err = file.ReadSome(data.data(), data.size(), got);
  data.resize(got);
  return err;
}

}  // namespace platform
