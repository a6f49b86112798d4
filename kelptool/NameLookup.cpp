#include "kelptool/NameLookup.h"

#include <cstdio>

#include "kelptool/Listing.h"
#include "model/FileType.h"
#include "model/NamePattern.h"
#include "platform/Status.h"

bool NameArg::Selects(const TDirEntry& entry) const {
  if (exact) return entry.Name == text;
  if (IsNamePattern(text) &&
      (entry.FileType == ftype::PcDirectory || entry.FileType == ftype::PcDrive)) {
    return false;
  }
  return NameMatchesPattern(text, entry.Name);
}

NameArg NameArgument(const ParsedArgs& p, std::size_t index) {
  return NameArg{p.plain.at(index), p.Has("--exact")};
}

std::string MediumLabel(const MediumRef& medium) {
  return medium.kind == MediumKind::Drive ? "drive " + std::to_string(medium.unit) : medium.path;
}

EntryList FindMediumEntries(const MediumRef& medium, const NameArg& name, int& exitCode) {
  SetStatus(status::Ok);
  auto dir = ReadMediumDirectory(medium);
  if (!dir || GetStatus() != status::Ok) {
    if (GetStatus() == status::Ok) SetStatus(status::CannotOpenMedium);
    exitCode = StatusError();
    return {};
  }
  EntryList found;
  for (const auto& e : dir->Entries) {
    if (name.Selects(*e)) found.push_back(e->Copy());
  }
  if (found.empty()) {
    const char* what = name.exact || !IsNamePattern(name.text) ? "no file named" : "no file matches";
    exitCode = Failure(std::string(what) + " \"" + PrintableName(name.text) + "\" in " +
                       MediumLabel(medium));
  }
  return found;
}

std::unique_ptr<TDirEntry> FindMediumEntry(const MediumRef& medium, const NameArg& name,
                                           int& exitCode) {
  EntryList found = FindMediumEntries(medium, name, exitCode);
  if (found.empty()) return nullptr;
  return std::move(found.front());
}

EntryList FindEntriesToChange(const MediumRef& medium, const NameArg& name, bool all,
                              const std::string& command, int& exitCode) {
  EntryList found = FindMediumEntries(medium, name, exitCode);
  if (found.size() > 1 && !all) {
    std::fprintf(stderr, "kelptool: %zu files match \"%s\" in %s; add --all to %s them all\n",
                 found.size(), PrintableName(name.text).c_str(), MediumLabel(medium).c_str(),
                 command.c_str());
    exitCode = 2;
    return {};
  }
  return found;
}
