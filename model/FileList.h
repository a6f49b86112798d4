// The file list catalogue: a text file with one line per file or medium the user recorded
// ("NAME              PRG    17  WORK.D64", CR LF ended), read whole, extended, sorted by
// the chosen order and written back whole. Every use is Init, some adds, Done.
//
// Columns: name 1-16, type 19-21 (blank for a medium line), size 24-27 right-aligned (wider
// when the number needs it), medium 30 onwards (at most 12 characters). Names are written
// as stored, PETSCII bytes or UTF-8 PC names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/DirEntry.h"

struct TListRecord {
  std::string Name;           // at most 16 bytes
  std::int16_t FileType = 0;  // 0 for a medium line
  std::int16_t Blocks = 0;
  std::string Medium;  // at most 12 bytes

  bool operator==(const TListRecord&) const = default;
};

// Sort orders of the catalogue; any other value keeps the file order.
namespace listsort {
constexpr std::uint16_t ByName = 1;
constexpr std::uint16_t ByType = 2;
constexpr std::uint16_t BySize = 3;
constexpr std::uint16_t ByMedium = 4;
constexpr std::uint16_t FileOrder = 5;
}  // namespace listsort

class TFileList {
 public:
  // Reads the catalogue. A missing file is created empty; an unreadable one is left alone
  // and Done will not overwrite it.
  static std::unique_ptr<TFileList> Init(const std::string& fileName, std::uint16_t sortMode);

  // Appends a record for a listing entry; sets status 0.
  void AddEntry(const TDirEntry& entry, const std::string& mediumName);
  // Appends a record for a medium: the name upper-cased, type and size 0; sets status 0.
  void AddMedium(const std::string& name, const std::string& mediumName);

  // Sorts by the order given to Init and writes the file whole. False when nothing could be
  // written; the catalogue on disk is then unchanged.
  bool Done();

  const std::vector<TListRecord>& Records() const { return records_; }

 private:
  TFileList(std::string fileName, std::uint16_t sortMode)
      : FileName(std::move(fileName)), SortMode(sortMode) {}

  std::string FileName;
  std::uint16_t SortMode;
  bool writable_ = true;
  std::vector<TListRecord> records_;
};

// One catalogue line (without its line end) and back.
std::string FormatListLine(const TListRecord& record);
TListRecord ParseListLine(const std::string& line);

// The catalogue's exchange sort: reproducible order among equal keys. Orders 1 to 4 sort;
// any other value leaves the records as they are.
void SortListRecords(std::vector<TListRecord>& records, std::uint16_t sortMode);
