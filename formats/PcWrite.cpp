// Writing file data lists into a PC folder as plain files or containers.
#include <cstdio>

#include "platform/Status.h"
#include "formats/FileData.h"
#include "formats/HostFolder.h"
#include "formats/P00Header.h"
#include "formats/PcCommon.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

bool WriteNew(HostFolder& folder, const std::string& name, const std::string& bytes,
              std::string* written) {
  if (const int err = platform::WriteWholeFile(folder.PathOf(name), bytes);
      err != platform::dos::Ok) {
    SetStatus(pcfiles::WriteFailure(err));
    return false;
  }
  if (written != nullptr) *written = name;
  return true;
}

}  // namespace

std::string PlainFileName(HostFolder& folder, const TDirEntry& entry, bool isCvt) {
  const std::string base = PlainBaseName(entry.Name) + ".";
  std::string name = base + PlainExtension(entry.FileType, isCvt);
  for (int n = 0; folder.Taken(name); ++n) {
    if (n == 1000) return "";
    char ext[12];  // room for any int, though n stays below 1000
    std::snprintf(ext, sizeof ext, "%03d", n);
    name = base + ext;
  }
  return name;
}

bool WritePlainFile(const std::string& dir, const TDirEntry& entry, const TBlockBuf* data,
                    std::string* written) {
  HostFolder folder(pcfiles::WithSlash(dir));
  const std::string name = PlainFileName(folder, entry, IsCvtData(data));
  if (name.empty()) {
    SetStatus(status::FileExists);
    return false;
  }
  return WriteNew(folder, name, BytesFromDataList(data), written);
}

bool WriteContainer(const std::string& dir, const TDirEntry& entry, const TBlockBuf* data,
                    std::string* written) {
  // A container cannot carry a GEOS file's info block.
  if (IsCvtData(data)) return WritePlainFile(dir, entry, data, written);
  HostFolder folder(pcfiles::WithSlash(dir));
  if (!FindContainer(entry, folder.Dir()).empty()) {
    SetStatus(status::FileExists);
    return false;
  }
  const std::string base = MakeDosName(entry.Name);
  const char letter = ContainerLetter(entry.FileType);
  for (int n = 0; n < 100; ++n) {
    const std::string name = pcfiles::ContainerName(base, letter, n);
    if (folder.Taken(name)) continue;
    const std::uint8_t recordLength = entry.FileType == ftype::Rel ? entry.Extra[2] : 0;
    return WriteNew(folder, name,
                    p00::BuildHeader(entry.Name, recordLength) + BytesFromDataList(data), written);
  }
  // Every number is taken: say so rather than report a copy that never happened.
  SetStatus(status::FileExists);
  return false;
}
