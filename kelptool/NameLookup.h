// Finding files on a medium by the NAME of a command line, for every kelptool command that
// takes one (read, copy, delete, rename, type, and any command that reads one file). A NAME
// is a pattern as a Commodore drive takes it ("*" ends it, "?" stands for one character,
// compared byte for byte; model/NamePattern.h), or with --exact the name as it stands, for a
// name that holds "*" or "?" itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "transfer/EntryData.h"
#include "kelptool/Tool.h"
#include "model/DirEntry.h"

struct NameArg {
  std::string text;
  bool exact = false;

  bool Selects(const TDirEntry& entry) const;
};

// The NAME at plain argument `index`, exact when the command line has --exact.
NameArg NameArgument(const ParsedArgs& p, std::size_t index);

using EntryList = std::vector<std::unique_ptr<TDirEntry>>;

// Every entry of the medium's listing that the name selects, in listing order; a pattern
// selects files only, never the folders and places of a PC folder. Empty after printing why
// (the listing cannot be read, or nothing matches): exitCode receives 1.
EntryList FindMediumEntries(const MediumRef& medium, const NameArg& name, int& exitCode);

// The first entry the name selects, as a drive loads the first file that matches; nullptr
// after printing why.
std::unique_ptr<TDirEntry> FindMediumEntry(const MediumRef& medium, const NameArg& name,
                                           int& exitCode);

// For a command that changes files (delete, type): the entries the name selects. When a
// pattern selects more than one and `all` is not given, none, after asking for --all on
// standard error (exitCode 2: the command line has to say so).
EntryList FindEntriesToChange(const MediumRef& medium, const NameArg& name, bool all,
                              const std::string& command, int& exitCode);

// "drive 8", or the path of the image, archive or folder, for messages.
std::string MediumLabel(const MediumRef& medium);
