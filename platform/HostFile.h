// One open host file, the way every reader and writer of the program uses files: open
// read-only, read-write or create, read, write, seek, truncate, close. Failures come back
// as DOS error numbers (platform/DosError.h), never as exceptions.
//
// Every step that changes what is stored can be made to fail in tests (platform/WriteFaults.h).
//
// Also the whole-file helpers: erase, rename, directory search, free space, and the
// "write a temporary file, then rename it over the target" rule for files that are rewritten
// whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class OpenMode {
  ReadOnly,   // never asks for write access
  ReadWrite,  // existing file
  Create,     // new or truncated file, read-write
  CreateNew,  // a file that must not exist yet, read-write
};

class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;

  int Open(const std::string& path, OpenMode mode);
  bool IsOpen() const { return fd_ >= 0; }

  // Reads exactly `size` bytes; a short read is DiskReadError.
  int Read(void* buffer, std::size_t size);
  // Reads up to `size` bytes and reports how many came.
  int ReadSome(void* buffer, std::size_t size, std::size_t& got);
  int Write(const void* buffer, std::size_t size);
  int Seek(std::int64_t position);
  int Size(std::int64_t& size) const;
  int Truncate(std::int64_t size);
  int Sync();
  int Close();

 private:
  int fd_ = -1;
  bool written_ = false;  // written to since it was opened: its close is a write step
};

int EraseFile(const std::string& path);
int RenameFile(const std::string& from, const std::string& to);
bool FileExists(const std::string& path);
int FileSize(const std::string& path, std::int64_t& size);
int MakeDirectory(const std::string& path);
int RemoveDirectory(const std::string& path);

struct DirItem {
  std::string Name;
  bool IsDirectory = false;
  std::int64_t Size = 0;
  bool ReadOnly = false;
};

// Lists a folder (without "." and ".."), sorted by name.
int ListDirectory(const std::string& path, std::vector<DirItem>& items);

// Bytes available to an unprivileged user on the file system holding `path`.
int FreeSpace(const std::string& path, std::uint64_t& bytes);

// Writes `data` to a temporary file beside `path` and renames it over `path`, so a failure
// never leaves a half-written file where a good one was.
int WriteWholeFile(const std::string& path, const std::string& data);
// Writes `data` as a file that must not exist yet (AccessDenied when it does). Nothing is
// there to protect, so it is written in place, without the cost of the temporary file and
// its flush to disk, and taken away again when the write fails.
int WriteNewFile(const std::string& path, const std::string& data);
int ReadWholeFile(const std::string& path, std::string& data);

}  // namespace platform
