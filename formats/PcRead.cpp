// Reading PC files and containers, and finding the container of a C64 name.
#include <algorithm>
#include <vector>

#include "platform/Status.h"
#include "formats/FileData.h"
#include "formats/HostFolder.h"
#include "formats/P00Header.h"
#include "formats/PcCommon.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

bool HoldsName(HostFolder& folder, const std::string& fileName, const std::string& c64Name) {
  std::string header;
  return pcfiles::ReadStart(folder.PathOf(fileName), p00::kHeaderSize, header) &&
         header.size() == p00::kHeaderSize && p00::IsContainer(header) &&
         p00::StoredName(header) == c64Name;
}

}  // namespace

std::string FindContainer(const TDirEntry& entry, const std::string& dir) {
  HostFolder folder(pcfiles::WithSlash(dir));
  const std::string base = MakeDosName(entry.Name);
  const char letter = ContainerLetter(entry.FileType);
  for (int n = 0; n < 100; ++n) {
    for (const std::string& name : folder.Matches(pcfiles::ContainerName(base, letter, n))) {
      if (HoldsName(folder, name, entry.Name)) return name;
    }
  }
  // Containers made elsewhere need not follow the naming rule ("vdclptest.p00" holding
  // VDCLPTEST2); the listing shows every container of the folder, so any of them with the
  // right letter and C64 name is the file.
  std::vector<std::string> others;
  for (const std::string& name : folder.Names()) {
    if (p00::MayBeContainer(name) &&
        FileTypeOfLetter(name[name.rfind('.') + 1]) == entry.FileType) {
      others.push_back(name);
    }
  }
  std::sort(others.begin(), others.end());
  for (const std::string& name : others) {
    if (HoldsName(folder, name, entry.Name)) return name;
  }
  return {};
}

TBlockList ReadPCFile(const std::string& dir, const TDirEntry& entry) {
  const std::string folder = pcfiles::WithSlash(dir);
  std::string name = entry.Name;
  std::int64_t skip = 0;
  if (entry.FileType != ftype::PcFile) {
    name = FindContainer(entry, folder);
    skip = static_cast<std::int64_t>(p00::kHeaderSize);
  }
  platform::HostFile file;
  if (name.empty() || !IsPlainPcName(name) || !pcfiles::IsRegularFile(folder + name) ||
      file.Open(folder + name, platform::OpenMode::ReadOnly) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  std::int64_t size = 0;
  if (file.Size(size) != platform::dos::Ok || file.Seek(skip) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size - skip, 0)), '\0');
  std::size_t got = 0;
  if (file.ReadSome(bytes.data(), bytes.size(), got) != platform::dos::Ok) {
    SetStatus(status::CannotOpen);
    return nullptr;
  }
  bytes.resize(got);
  return FileDataFromBytes(bytes);
}

bool IsPlainPcName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}
