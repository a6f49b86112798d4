// Looking up names that this program constructs (containers, exports) in a host folder.
// Host file systems tell case apart and DOS did not, so such a name is found in any case,
// the exact spelling first. The folder is listed once, on the first lookup that needs it.
#pragma once

#include <string>
#include <vector>

class HostFolder {
 public:
  // `dir` ends with '/'.
  explicit HostFolder(std::string dir) : dir_(std::move(dir)) {}

  // Names of the folder (files or folders) equal to `name` ignoring ASCII case, the exact
  // spelling first.
  std::vector<std::string> Matches(const std::string& name);
  bool Taken(const std::string& name) { return !Matches(name).empty(); }
  // Notes a name created in the folder since it was listed, so one listing serves a batch.
  void Add(const std::string& name) { names_.push_back(name); }
  // Every name of the folder, in the order the host lists them.
  const std::vector<std::string>& Names();

  const std::string& Dir() const { return dir_; }
  std::string PathOf(const std::string& name) const { return dir_ + name; }

 private:
  std::string dir_;
  bool listed_ = false;
  std::vector<std::string> names_;
};

// Compares two names ignoring ASCII case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
