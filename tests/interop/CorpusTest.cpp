// The whole corpus of real-world media beside the tools of the field: every disk lists as
// cc1541 lists it, every file on a disk reads as cbmconvert extracts it, every tape file
// comes from its slot's offset, every container from behind its header, and every CVT goes
// through an image and back. Files that are damaged on the medium itself are named below
// with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "formats/P00Header.h"
#include "formats/PcFiles.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/FileType.h"
#include "model/MemFile.h"
#include "support/Corpus.h"
#include "support/CvtFiles.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CorpusFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(CorpusPath(folder))) {
    if (item.is_regular_file()) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// cc1541 shows PETSCII letters with ASCII's cases swapped, the shifted letters at 0xC1-0xDA
// as capitals, 0xA4 and 0xE4 as "_", the blanks 0xA0 and 0xE0 as blanks, and every other
// byte without an ASCII look as ".".
char Cc1541Char(std::uint8_t c) {
  if (c >= 0x20 && c <= 0x40) return static_cast<char>(c);
  if (c >= 0x41 && c <= 0x5E) return static_cast<char>(c + 0x20);
  if (c == 0x60) return '`';
  if (c >= 0x61 && c <= 0x7F) return static_cast<char>(c - 0x20);
  if (c >= 0xC0 && c <= 0xDF) return static_cast<char>(c - 0x80);
  if (c == 0xA0 || c == 0xE0) return ' ';
  if (c == 0xA4 || c == 0xE4) return '_';
  return '.';
}

std::string Cc1541Text(const std::string& petscii) {
  std::string text;
  for (char c : petscii) text += Cc1541Char(static_cast<std::uint8_t>(c));
  return text;
}

// A listing as lines "blocks "name" type", the header and the free blocks.
std::vector<std::string> ParseCc1541(const std::string& output) {
  static const std::regex header("^0 \x1b\\[7m(\".*\" .....)\x1b\\[m$");
  static const std::regex row(R"re(^(\d+) +(".*") +(\*?\w\w\w<?) *$)re");
  static const std::regex free(R"re(^(\d+) blocks free\.$)re");
  std::vector<std::string> lines;
  std::istringstream in(output);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, header)) {
      lines.push_back("header " + m[1].str());
    } else if (std::regex_match(line, m, row)) {
      lines.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    } else if (std::regex_match(line, m, free)) {
      lines.push_back("free " + m[1].str());
    }
  }
  return lines;
}

std::vector<std::string> OurListing(const TDirectory& dir) {
  std::string name = dir.Header;
  name.resize(16, ' ');
  std::vector<std::string> lines{"header \"" + Cc1541Text(name) + "\" " + Cc1541Text(dir.DiskId)};
  for (const auto& e : dir.Entries) {
    std::string type = (e->Flags & eflag::NotClosed) ? "*" : "";
    type += TypeName(e->FileType, true);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (e->Flags & eflag::Locked) type += '<';
    lines.push_back(std::to_string(e->Blocks) + " \"" + Cc1541Text(e->Name) + "\" " + type);
  }
  lines.push_back("free " + std::to_string(dir.BlocksFree));
  return lines;
}

// cc1541 reads the tracks beyond 35 only when told their BAM layout.
std::string Cc1541Layout(const std::string& disk) {
  static const std::map<std::string, std::string> kLayouts = {
      {"we-come-in-peace-40trk.d64", " -5"}, {"scan40.d64", " -4"}, {"scan40err.d64", " -4"}};
  auto it = kLayouts.find(disk);
  return it == kLayouts.end() ? "" : it->second;
}

// Files whose bytes on the disk are damaged, with what is wrong, by disk and C64 name.
const std::map<std::pair<std::string, std::string>, std::string>& DamagedFiles() {
  static const std::map<std::pair<std::string, std::string>, std::string> kDamaged = {};
  return kDamaged;
}

class Corpus : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_CORPUS();
    SetStatus(status::Ok);
  }
  void TearDown() override { SetStatus(status::Ok); }
  TempDir dir;
};

TEST_F(Corpus, EveryDiskListsAsCc1541ListsIt) {
  if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  for (const std::string& disk : CorpusFiles("d64")) {
    SCOPED_TRACE(disk);
    // cc1541 writes the image back even when it adds nothing: it lists a copy.
    const std::string copy = dir.Path(disk);
    fs::copy_file(CorpusPath("d64/" + disk), copy);
    const RunResult theirs = RunCommand("cc1541 -m" + Cc1541Layout(disk) + " " + Quote(copy));
    ASSERT_EQ(theirs.exitCode, 0) << theirs.output;
    auto ours = ReadDirectory(ImageMedium(CorpusPath("d64/" + disk)));
    ASSERT_EQ(GetStatus(), status::Ok);
    EXPECT_EQ(OurListing(*ours), ParseCc1541(theirs.output));
  }
}

// cbmconvert's P00 containers of one disk, by C64 name in the order it wrote them. A GEOS
// file comes as CVT, under the name in its CVT header; DEL files, which we read as nothing,
// are left out. cbmconvert knows only images of 35 tracks without error bytes, so it gets
// the first 683 blocks of any other.
std::map<std::string, std::vector<std::string>> ExtractWithCbmconvert(const std::string& image,
                                                                      const std::string& out) {
  fs::create_directory(out);
  const std::string tracks35 = out + "/../" + fs::path(image).filename().string() + ".35";
  WriteBytes(tracks35, ReadBytes(image).substr(0, 683 * 256));
  RunCommand("cd " + Quote(out) + " && cbmconvert -P -d " + Quote(tracks35));
  std::vector<std::string> files;
  for (const auto& item : fs::directory_iterator(out)) files.push_back(item.path().string());
  // Containers of one name are numbered in the order they were written: .p00, .p01, ...
  std::sort(files.begin(), files.end());
  std::map<std::string, std::vector<std::string>> byName;
  for (const std::string& file : files) {
    const std::string bytes = ReadBytes(file);
    if (bytes.size() < p00::kHeaderSize || !p00::IsContainer(bytes)) continue;
    if (std::tolower(static_cast<unsigned char>(file[file.rfind('.') + 1])) == 'd') continue;
    std::string data = bytes.substr(p00::kHeaderSize);
    std::string name = p00::StoredName(bytes);
    if (IsCvtData(DataListFromBytes(data).get())) {
      name = data.substr(cvt::kName, 16);
      name = name.substr(0, name.find('\xA0'));
    }
    byName[name].push_back(std::move(data));
  }
  return byName;
}

// Two readings of one GEOS file agree when their entries, info blocks and records do; the
// addresses on the source disk, the credit line and the bytes behind a record's end are
// each tool's own.
bool SameGeosFile(const std::string& a, const std::string& b) {
  CvtParts x, y;
  return SplitCvt(a, x) && SplitCvt(b, y) && x == y;
}

TEST_F(Corpus, EveryFileReadsAsCbmconvertExtractsIt) {
  if (!HaveProgram("cbmconvert")) GTEST_SKIP() << "cbmconvert is not installed";
  int compared = 0;
  for (const std::string& disk : CorpusFiles("d64")) {
    SCOPED_TRACE(disk);
    const std::string image = CorpusPath("d64/" + disk);
    auto theirs = ExtractWithCbmconvert(image, dir.Path(disk + ".out"));
    auto listing = ReadDirectory(ImageMedium(image));
    ASSERT_EQ(GetStatus(), status::Ok);
    for (const auto& entry : listing->Entries) {
      if (entry->FileType == ftype::Del) continue;  // a DEL file is read as nothing
      const std::string name = entry->Name;
      TBlockList data = ReadFile(*entry, ImageMedium(image));
      const std::uint8_t status = GetStatus();
      SetStatus(status::Ok);
      const std::string ours = BytesFromDataList(data.get());
      auto& candidates = theirs[name];
      const bool damaged = DamagedFiles().count({disk, name}) != 0;
      if (candidates.empty()) {
        EXPECT_TRUE(damaged) << "cbmconvert gave nothing for \"" << Cc1541Text(name)
                             << "\"; we read " << ours.size() << " bytes, status " << int(status);
        continue;
      }
      const std::string expected = candidates.front();
      candidates.erase(candidates.begin());
      const bool same = ours == expected ||
                        (IsCvtData(data.get()) && SameGeosFile(ours, expected));
      EXPECT_TRUE(same != damaged)
          << "\"" << Cc1541Text(name) << "\": " << ours.size() << " bytes, cbmconvert "
          << expected.size() << ", status " << int(status);
      ++compared;
    }
    for (const auto& [name, left] : theirs) {
      EXPECT_TRUE(left.empty()) << "cbmconvert extracted \"" << Cc1541Text(name)
                                << "\", which we did not list";
    }
  }
  EXPECT_GT(compared, 500);  // the files of every disk but DEL entries
}

// A T64 slot holds the start and end address and the offset of the file's bytes. End
// addresses in the wild are wrong or missing (a freeze snapshot, a too small end, padding
// behind the data), so a file's bytes run from its offset to the next file's or to the
// archive's end; the start address goes in front.
TEST_F(Corpus, TapeFilesComeFromTheirSlots) {
  for (const std::string& tape : CorpusFiles("t64")) {
    SCOPED_TRACE(tape);
    const std::string path = CorpusPath("t64/" + tape);
    const std::string bytes = ReadBytes(path);
    auto word = [&](std::size_t at) -> std::size_t {
      return static_cast<std::uint8_t>(bytes[at]) |
             static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
    };
    struct Slot {
      std::size_t start, offset;
    };
    std::vector<Slot> slots;
    for (std::size_t at = 64; at + 32 <= 64 + 32 * word(34); at += 32) {
      if (bytes[at] == 0) continue;
      slots.push_back({word(at + 2), word(at + 8) | word(at + 10) << 16});
    }
    MediumRef archive;
    archive.kind = MediumKind::Tape;
    archive.path = path;
    auto listing = ReadMediumDirectory(archive);
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ(listing->Entries.Count(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const Slot& s = slots[i];
      std::size_t next = bytes.size();
      for (const Slot& other : slots) {
        if (other.offset > s.offset) next = std::min(next, other.offset);
      }
      const std::size_t length = next - s.offset;
      const std::string expected = std::string{static_cast<char>(s.start & 0xFF),
                                               static_cast<char>(s.start >> 8)} +
                                   bytes.substr(s.offset, length);
      TDirEntry entry = listing->Entries.At(i);
      TBlockList data = ReadEntryData(archive, entry);
      EXPECT_EQ(GetStatus(), status::Ok);
      EXPECT_TRUE(BytesFromDataList(data.get()) == expected)
          << "slot " << i << ": " << BytesFromDataList(data.get()).size() << " bytes, expected "
          << expected.size();
    }
  }
}

// Every container of the folder lists under the name it holds and reads as the bytes behind
// its header, whatever its PC name.
TEST_F(Corpus, ContainersReadFromBehindTheirHeaders) {
  const std::string folder = CorpusPath("p00/");
  auto listing = ReadPCDirectory(folder);
  for (const std::string& file : CorpusFiles("p00")) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadBytes(folder + file);
    ASSERT_TRUE(p00::IsContainer(bytes));
    const TDirEntry* entry = nullptr;
    for (const auto& e : listing->Entries) {
      if (e->Name == p00::StoredName(bytes)) entry = e.get();
    }
    ASSERT_NE(entry, nullptr);
    TBlockList data = ReadPCFile(folder, *entry);
    EXPECT_EQ(GetStatus(), status::Ok);
    EXPECT_TRUE(BytesFromDataList(data.get()) == bytes.substr(p00::kHeaderSize));
  }
}

// A CVT written to an empty image and read back is the same file; only the addresses of the
// disk it came from and the credit line are not kept.
TEST_F(Corpus, EveryCvtGoesThroughAnImageAndBack) {
  for (const std::string& file : CorpusFiles("cvt")) {
    SCOPED_TRACE(file);
    const std::string original = ReadBytes(CorpusPath("cvt/" + file));
    const std::string image = dir.Path(file + ".d64");
    WriteBytes(image, EmptyImageBytes());
    TBlockList data = DataListFromBytes(original);
    const TDirEntry pc{.Name = file + ".GEO", .FileType = ftype::PcFile};
    WriteFile(data.get(), *CvtEntry(pc, data.get(), true), ImageMedium(image));
    ASSERT_EQ(GetStatus(), status::Ok);
    auto listing = ReadDirectory(ImageMedium(image));
    ASSERT_EQ(listing->Entries.Count(), 1u);
    const std::string back =
        BytesFromDataList(ReadFile(listing->Entries.At(0), ImageMedium(image)).get());
    ASSERT_EQ(back.size(), original.size());
    std::string a = back, b = original;
    for (std::string* s : {&a, &b}) {
      s->replace(1, 2, 2, '\0');
      ClearCvtAddressAndCredit(*s);
    }
    EXPECT_TRUE(a == b);
  }
}

}  // namespace
