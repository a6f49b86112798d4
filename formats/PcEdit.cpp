// Deleting and renaming PC files, folders and containers.
#include <sys/stat.h>

#include "platform/Status.h"
#include "formats/HostFolder.h"
#include "formats/P00Header.h"
#include "formats/PcCommon.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

std::uint8_t DeleteFailure(int dosError) {
  if (dosError == platform::dos::AccessDenied) return status::DeleteDenied;
  if (dosError == platform::dos::WriteProtected || dosError == platform::dos::OpenWriteProtected) {
    return status::WriteProtected;
  }
  return status::DeleteFailed;
}

bool AnythingAt(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Writes the C64 name into the header of the container at `path`.
bool WriteStoredName(const std::string& path, const std::string& c64Name) {
  platform::HostFile file;
  int err = file.Open(path, platform::OpenMode::ReadWrite);
  if (err == platform::dos::Ok) err = file.Seek(p00::kNameAt);
  const std::string field = p00::NameField(c64Name);
  if (err == platform::dos::Ok) err = file.Write(field.data(), field.size());
  if (err == platform::dos::Ok) err = file.Close();
  if (err == platform::dos::Ok) return true;
  SetStatus(err == platform::dos::AccessDenied ? status::DeleteFailed : pcfiles::WriteFailure(err));
  return false;
}

bool RenameContainer(HostFolder& folder, const TDirEntry& entry, const std::string& newName) {
  const std::string old = FindContainer(entry, folder.Dir());
  if (old.empty()) {
    SetStatus(status::DeleteFailed);
    return false;
  }
  const std::string base = MakeDosName(newName);
  const char letter = ContainerLetter(entry.FileType);
  for (int n = 0; n < 100; ++n) {
    const std::string candidate = pcfiles::ContainerName(base, letter, n);
    const auto matches = folder.Matches(candidate);
    if (matches.empty()) {
      if (const int err = platform::RenameFile(folder.PathOf(old), folder.PathOf(candidate));
          err != platform::dos::Ok) {
        SetStatus(pcfiles::WriteFailure(err));
        return false;
      }
      if (WriteStoredName(folder.PathOf(candidate), newName)) return true;
      // The name inside could not be changed: the container keeps its old host name too.
      platform::RenameFile(folder.PathOf(candidate), folder.PathOf(old));
      return false;
    }
    // The container keeps its host name when the new C64 name has the same base.
    for (const std::string& match : matches) {
      if (match == old) return WriteStoredName(folder.PathOf(old), newName);
    }
  }
  SetStatus(status::FileExists);
  return false;
}

}  // namespace

bool DeletePCFile(const std::string& dir, const TDirEntry& entry) {
  const std::string folder = pcfiles::WithSlash(dir);
  int err = platform::dos::Ok;
  if (entry.FileType == ftype::PcDirectory && entry.Name == "..") {
    SetStatus(status::DeleteParent);
    return false;
  }
  if (entry.FileType == ftype::PcFile || entry.FileType == ftype::PcDirectory) {
    if (!IsPlainPcName(entry.Name)) {
      SetStatus(status::DeleteFailed);
      return false;
    }
    err = entry.FileType == ftype::PcFile ? platform::EraseFile(folder + entry.Name)
                                          : platform::RemoveDirectory(folder + entry.Name);
  } else {
    const std::string container = FindContainer(entry, folder);
    // No container holds this name: deleting nothing is not a success.
    err = container.empty() ? platform::dos::FileNotFound : platform::EraseFile(folder + container);
  }
  if (err == platform::dos::Ok) return true;
  SetStatus(DeleteFailure(err));
  return false;
}

bool RenamePCFile(const std::string& dir, const TDirEntry& entry, const std::string& newName) {
  HostFolder folder(pcfiles::WithSlash(dir));
  if (entry.FileType != ftype::PcFile && entry.FileType != ftype::PcDirectory) {
    return RenameContainer(folder, entry, newName);
  }
  // The new name is a host name typed by the user; it must not lead out of the folder.
  if (!IsPlainPcName(newName) || !IsPlainPcName(entry.Name)) {
    SetStatus(status::WriteError);
    return false;
  }
  if (AnythingAt(folder.PathOf(newName))) {
    SetStatus(status::FileExists);
    return false;
  }
  if (const int err = platform::RenameFile(folder.PathOf(entry.Name), folder.PathOf(newName));
      err != platform::dos::Ok) {
    SetStatus(pcfiles::WriteFailure(err));
    return false;
  }
  return true;
}
