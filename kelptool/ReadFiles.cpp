#include "kelptool/ReadFiles.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "formats/HostFolder.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "kelptool/Listing.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"
#include "platform/Status.h"

namespace {

bool IsFolder(const TDirEntry& entry) {
  return entry.FileType == ftype::PcDirectory || entry.FileType == ftype::PcDrive;
}

int WriteFailure(const std::string& path, int err) {
  return Failure("cannot write " + path + " (DOS error " + std::to_string(err) + ")");
}

// Writes the files of one run into a folder, listed once for the whole run.
class FolderWriter {
 public:
  FolderWriter(const std::string& folder, bool force) : folder_(folder), force_(force) {}

  // False after printing why; `written` receives the host name.
  bool Write(const TDirEntry& entry, const TBlockBuf* data, std::string& written) {
    const bool cvt = IsCvtData(data);
    const std::string bytes = BytesFromDataList(data);
    if (force_) {
      // --force replaces what was there before, never a file this run has written.
      const std::string first =
          PlainBaseName(entry.Name) + "." + PlainExtension(entry.FileType, cvt);
      const std::vector<std::string> existing = folder_.Matches(first);
      if (!existing.empty() && ours_.count(existing.front()) == 0) {
        written = existing.front();
        return Written(written, platform::WriteWholeFile(folder_.PathOf(written), bytes));
      }
    }
    written = PlainFileName(folder_, entry, cvt);
    if (written.empty()) {
      Failure("every name for \"" + PrintableName(entry.Name) + "\" is taken in " +
              folder_.Dir());
      return false;
    }
    // The name is free, so nothing can be lost: a new file needs no temporary copy.
    if (!Written(written, platform::WriteNewFile(folder_.PathOf(written), bytes))) return false;
    folder_.Add(written);
    return true;
  }

 private:
  bool Written(const std::string& name, int err) {
    if (err != platform::dos::Ok) {
      WriteFailure(folder_.PathOf(name), err);
      return false;
    }
    ours_.insert(name);
    return true;
  }

  HostFolder folder_;
  bool force_;
  std::set<std::string> ours_;
};

int ReadIntoFolder(const MediumRef& medium, const NameArg& name, std::string folder, bool force) {
  if (folder.back() != '/') folder += '/';
  int rc = 0;
  EntryList entries = FindMediumEntries(medium, name, rc);
  if (entries.empty()) return rc;
  if (std::error_code ec; !std::filesystem::is_directory(folder, ec)) {
    if (int err = platform::MakeDirectory(folder); err != platform::dos::Ok) {
      return Failure("cannot create the folder " + folder + " (DOS error " +
                     std::to_string(err) + ")");
    }
  }
  FolderWriter writer(folder, force);
  for (auto& entry : entries) {
    if (IsFolder(*entry)) continue;  // only an exact name selects one
    SetStatus(status::Ok);
    TBlockList data = ReadEntryData(medium, *entry);
    if (GetStatus() != status::Ok) {
      std::fprintf(stderr, "kelptool: \"%s\": ", PrintableName(entry->Name).c_str());
      rc = StatusError();
      continue;
    }
    std::string written;
    if (!writer.Write(*entry, data.get(), written)) {
      rc = 1;
      continue;
    }
    std::printf("%s\n", written.c_str());
  }
  return rc;
}

}  // namespace

int ReadSelected(const MediumRef& medium, const NameArg& name, const std::string& output,
                 bool force) {
  if (ParseMedium(output).kind == MediumKind::PcFolder) {
    return ReadIntoFolder(medium, name, output, force);
  }
  int rc = 0;
  auto entry = FindMediumEntry(medium, name, rc);
  if (!entry) return rc;
  if (IsFolder(*entry)) return Failure(PrintableName(entry->Name) + " is a folder");
  SetStatus(status::Ok);
  TBlockList data = ReadEntryData(medium, *entry);
  if (GetStatus() != status::Ok) return StatusError();
  if (int err = platform::WriteWholeFile(output, BytesFromDataList(data.get()));
      err != platform::dos::Ok) {
    return WriteFailure(output, err);
  }
  return 0;
}
