// TResourceFile: the program's texts and stored objects, read from a compiled ".res" file
// (see ResourceData.h). Objects are fetched by name; each fetch builds a new object the caller
// owns. TStringList: texts by numeric key; a missing key gives an empty text.
#pragma once

#include <memory>
#include <string>

#include "tv/ResourceData.h"

namespace tv {

struct TMenu;
class TDialog;
class TFileDialog;
class TChDirDialog;

class TStringList {
 public:
  explicit TStringList(ResStrings data) : data_(std::move(data)) {}
  std::string Get(std::uint16_t key) const;
  bool Has(std::uint16_t key) const { return data_.Items.count(key) != 0; }

 private:
  ResStrings data_;
};

class TResourceFile {
 public:
  // nullptr when the file cannot be read or is not a resource file.
  static std::unique_ptr<TResourceFile> Open(const std::string& path);
  explicit TResourceFile(ResourceData data) : data_(std::move(data)) {}

  bool Has(const std::string& name) const { return data_.Objects.count(name) != 0; }
  // Each returns nullptr when the name is missing or names another kind of object.
  std::unique_ptr<TStringList> GetStrings(const std::string& name) const;
  std::unique_ptr<TMenu> GetMenu(const std::string& name) const;
  std::unique_ptr<TDialog> GetDialog(const std::string& name) const;
  std::unique_ptr<TFileDialog> GetFileDialog(const std::string& name) const;
  std::unique_ptr<TChDirDialog> GetChDirDialog(const std::string& name) const;
  const ResourceData& Data() const { return data_; }

 private:
  ResourceData data_;
};

}  // namespace tv
