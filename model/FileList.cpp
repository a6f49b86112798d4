#include "model/FileList.h"

#include "platform/Status.h"
#include "model/FileType.h"
#include "model/Names.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kMediumWidth = 12;

// Cuts UTF-8 text to at most `width` bytes without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  std::size_t end = width;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool IsPcType(std::uint16_t type) {
  return type == ftype::PcDrive || type == ftype::PcDirectory || type == ftype::PcFile;
}

std::int16_t TypeFromName(const std::string& name) {
  static const struct {
    const char* name;
    std::int16_t type;
  } kTypes[] = {{"PRG", 5}, {"SEQ", 6},  {"USR", 7},  {"REL", 9},
                {"DEL", 8}, {"CBM", 10}, {"FRO", 11}, {"DOS", 3}};
  for (const auto& t : kTypes) {
    if (name == t.name) return t.type;
  }
  return 0;  // blanks, and names the reader does not know ("DIR", "DRV")
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Parses a whole field as a signed decimal number after leading blanks; 0 when it is not one.
std::int16_t NumberOf(const std::string& field) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (field[i] == '-' || field[i] == '+') negative = field[i++] == '-';
  if (i == field.size()) return 0;
  long value = 0;
  for (; i < field.size(); ++i) {
    if (!IsDigit(field[i]) || value > 100000) return 0;
    value = value * 10 + (field[i] - '0');
  }
  return static_cast<std::int16_t>(negative ? -value : value);
}

int Compare(const TListRecord& a, const TListRecord& b, std::uint16_t sortMode) {
  switch (sortMode) {
    case listsort::ByName:
      return CompareNames(a.Name, b.Name);
    case listsort::ByType:
      return a.FileType - b.FileType;
    case listsort::BySize:
      return a.Blocks - b.Blocks;
    default:
      return CompareNames(a.Medium, b.Medium);
  }
}

}  // namespace

std::string FormatListLine(const TListRecord& record) {
  std::string line = record.Name.substr(0, kNameWidth);
  line.resize(kNameWidth, ' ');
  std::string type = TypeName(static_cast<std::uint16_t>(record.FileType), true);
  if (type == "???") type = "   ";
  line += "  " + type + "  ";
  std::string size = std::to_string(record.Blocks);
  if (size.size() < 4) size.insert(0, 4 - size.size(), ' ');
  line += size + "  " + record.Medium;
  return line;
}

TListRecord ParseListLine(const std::string& line) {
  TListRecord record;
  record.Name = line.substr(0, kNameWidth);
  if (line.size() > 18) record.FileType = TypeFromName(line.substr(18, 3));
  std::size_t sizeEnd = 27;
  if (line.size() > 23) {
    // A size of five digits pushes the medium one column on; the reader follows it.
    while (sizeEnd < line.size() && IsDigit(line[sizeEnd]) && IsDigit(line[sizeEnd - 1])) {
      ++sizeEnd;
    }
    record.Blocks = NumberOf(line.substr(23, sizeEnd - 23));
  }
  const std::size_t mediumAt = sizeEnd + 2;
  if (line.size() > mediumAt) record.Medium = line.substr(mediumAt, kMediumWidth);
  return record;
}

void SortListRecords(std::vector<TListRecord>& records, std::uint16_t sortMode) {
  if (sortMode < listsort::ByName || sortMode > listsort::ByMedium) return;
  // Exchange sort: the record at position i is compared with every later one, and a later
  // record with a strictly smaller key takes its place at once.
  for (std::size_t i = 0; i < records.size(); ++i) {
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      if (Compare(records[j], records[i], sortMode) < 0) std::swap(records[i], records[j]);
    }
  }
}

std::unique_ptr<TFileList> TFileList::Init(const std::string& fileName, std::uint16_t sortMode) {
  std::unique_ptr<TFileList> list(new TFileList(fileName, sortMode));
  std::string text;
  const int err = platform::ReadWholeFile(fileName, text);
  if (err == platform::dos::FileNotFound) {
    platform::HostFile created;
    created.Open(fileName, platform::OpenMode::Create);
  } else if (err != platform::dos::Ok) {
    // An existing catalogue that cannot be read must not be replaced by the new lines alone.
    list->writable_ = false;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    list->records_.push_back(ParseListLine(line));
    pos = end + 1;
  }
  return list;
}

void TFileList::AddEntry(const TDirEntry& entry, const std::string& mediumName) {
  SetStatus(status::Ok);
  TListRecord record;
  record.Name =
      IsPcType(entry.FileType) ? CutUtf8(entry.Name, kNameWidth) : entry.Name.substr(0, kNameWidth);
  record.FileType = static_cast<std::int16_t>(entry.FileType);
  record.Blocks = entry.Blocks;
  record.Medium = CutUtf8(mediumName, kMediumWidth);
  records_.push_back(std::move(record));
}

void TFileList::AddMedium(const std::string& name, const std::string& mediumName) {
  SetStatus(status::Ok);
  TListRecord record;
  record.Name = UpperName(name).substr(0, kNameWidth);
  record.Medium = CutUtf8(mediumName, kMediumWidth);
  records_.push_back(std::move(record));
}

bool TFileList::Done() {
  SortListRecords(records_, SortMode);
  if (!writable_) return false;
  std::string text;
  for (const TListRecord& record : records_) text += FormatListLine(record) + "\r\n";
  return platform::WriteWholeFile(FileName, text) == platform::dos::Ok;
}
