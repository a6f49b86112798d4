#include "kelptool/Listing.h"

#include <cstdio>

#include "cbmfs/Validate.h"
#include "model/FileType.h"

std::string PrintableName(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c <= 0x7E) {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "{$%02x}", c);
      out += hex;
    }
  }
  return out;
}

namespace {
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}
}  // namespace

std::string FormatListing(const TDirectory& dir) {
  std::string header = dir.Header;
  if (header.size() < 16) header.append(16 - header.size(), ' ');
  std::string out = "0 \"" + PrintableName(header) + "\" " + PrintableName(dir.DiskId) + "\n";
  for (const auto& entry : dir.Entries) {
    std::string line = PadRight(std::to_string(entry->Blocks), 5);
    line += PadRight("\"" + PrintableName(entry->Name) + "\"", 18);
    line += (entry->Flags & eflag::NotClosed) ? '*' : ' ';
    line += TypeName(entry->FileType, true);
    if (entry->Flags & eflag::Locked) line += '<';
    out += line + "\n";
  }
  out += std::to_string(dir.BlocksFree) + " BLOCKS FREE.\n";
  return out;
}

std::string FormatReport(const ValidationReport& r) {
  const std::string file =
      "file " + std::to_string(r.fileNumber) + " \"" + PrintableName(r.fileName) + "\"";
  switch (r.kind) {
    case ValidationReport::Kind::SharedBlock:
      if (r.ownerNumber == 0) return file + ": a block is already in use by the disk itself";
      return file + ": a block is already in use by file " + std::to_string(r.ownerNumber) +
             " \"" + PrintableName(r.ownerName) + "\"";
    case ValidationReport::Kind::BadBlock:
      return file + ": block " + std::to_string(r.blockNumber) + " reads with an error";
    case ValidationReport::Kind::WrongCount:
      return file + ": the directory says " + std::to_string(r.entryCount) + " blocks, the file has " +
             std::to_string(r.countedBlocks);
  }
  return file;
}
