// What every fuzz target shares: a scratch folder of its own (on a memory file system when
// there is one) that holds the file an input becomes, removed again when the process ends,
// and the check that an operation meant to read left that file byte for byte as it was.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "platform/HostFile.h"

namespace fuzz {

class Scratch {
 public:
  static Scratch& Get() {
    static Scratch scratch;
    return scratch;
  }
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + name; }

  // Writes the input as the file `name` (replacing any earlier one) and clears the status
  // byte, so no run sees what the previous one left.
  std::string Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Path(name);
    platform::HostFile file;
    if (file.Open(path, platform::OpenMode::Create) != 0 || file.Write(data, size) != 0) {
      std::abort();  // the harness itself is broken: no input can be judged
    }
    SetStatus(status::Ok);
    return path;
  }

  // Stops the run as a finding when the file no longer holds exactly `expected`.
  void MustBeUnchanged(const std::string& path, const std::string& expected) {
    if (platform::ReadWholeFile(path, reread_) != 0 || reread_ != expected) __builtin_trap();
  }

  // Removes every file of the folder (not the folder).
  void Clear() const {
    std::vector<platform::DirItem> items;
    platform::ListDirectory(dir_, items);
    for (const auto& item : items) {
      if (!item.IsDirectory) platform::EraseFile(dir_ + item.Name);
    }
  }

 private:
  Scratch() {
    struct stat st {};
    std::string base = ::stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/kelpton-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern + "/";
  }
  ~Scratch() {
    Clear();
    ::rmdir(dir_.c_str());
  }
  std::string dir_;
  std::string reread_;  // kept between runs, so its buffer is reused
};

}  // namespace fuzz
