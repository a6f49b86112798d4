// Damaged media as users hand them to us (tests/data/damaged/, made by make_damaged.py there,
// plus every input the fuzzers found a fault with): each is listed, every file read and
// copied, and the disk validated in check form. Whatever fails says why in the status byte;
// nothing crashes or hangs, and nothing meant to read changes the medium.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cbmfs/Directory.h"
#include "config/Config.h"
#include "cbmfs/Validate.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/HostFile.h"
#include "platform/Status.h"
#include "support/Images.h"
#include "support/TempDir.h"
#include "transfer/EntryData.h"

namespace {

const std::string kCorpus = KELPTON_SOURCE_DIR "/tests/data/damaged/";

std::vector<std::string> CorpusFiles(const std::string& extension) {
  std::vector<platform::DirItem> items;
  platform::ListDirectory(kCorpus, items);
  std::vector<std::string> names;
  for (const auto& item : items) {
    std::string lower = item.Name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.size() > extension.size() &&
        lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0) {
      names.push_back(item.Name);
    }
  }
  return names;
}

std::vector<std::string> PcFiles() {
  std::vector<std::string> names = CorpusFiles(".cvt");
  for (const char* ext : {".p00", ".r00", ".s00", ".u00"}) {
    for (auto& n : CorpusFiles(ext)) names.push_back(n);
  }
  return names;
}

// A failed step must say why.
void ExpectStatusWhenFailed(bool ok, const std::string& what) {
  if (!ok) {
    EXPECT_NE(GetStatus(), status::Ok) << what << " failed without a status";
  }
}

// Reads and copies every file of the listing into `pcDir`; returns the names listed.
std::vector<std::string> ReadAndCopyAll(const MediumRef& medium, const std::string& pcDir) {
  std::vector<std::string> names;
  SetStatus(status::Ok);
  auto dir = ReadMediumDirectory(medium);
  if (!dir) {
    EXPECT_NE(GetStatus(), status::Ok) << "no listing and no status";
    return names;
  }
  const MediumRef pc{MediumKind::PcContainers, pcDir, 0, 0};
  for (auto& entry : dir->Entries) {
    if (entry->FileType == ftype::PcDirectory || entry->FileType == ftype::PcDrive) continue;
    names.push_back(entry->Name);
    SetStatus(status::Ok);
    TDirEntry copy = *entry->Copy();
    ReadEntryData(medium, copy);
    SetStatus(status::Ok);
    copy = *entry->Copy();
    ExpectStatusWhenFailed(CopyEntry(medium, copy, pc, 0), "copying " + entry->Name);
  }
  SetStatus(status::Ok);
  return names;
}

void CheckDisk(const std::string& image) {
  std::vector<ValidationReport> reports;
  SetStatus(status::Ok);
  ExpectStatusWhenFailed(ValidateBlocks(ImageMedium(image), true, reports), "validating");
  SetStatus(status::Ok);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class DamagedDisk : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedDisk, ListsReadsCopiesAndChecksWithoutChangingIt) {
  TempDir dir;
  const std::string original = ReadBytes(kCorpus + GetParam());
  const std::string image = dir.Path("disk.d64");
  WriteBytes(image, original);
  platform::MakeDirectory(dir.Path("out"));
  ReadAndCopyAll(MediumRef{MediumKind::Image, image, 0, 0}, dir.Path("out/"));
  CheckDisk(image);
  EXPECT_EQ(ReadBytes(image), original) << "reading changed the image";
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedDisk, ::testing::ValuesIn(CorpusFiles(".d64")),
                         TestName);

class DamagedTape : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedTape, ListsReadsCopiesAndRepairsCopy) {
  TempDir dir;
  const std::string original = ReadBytes(kCorpus + GetParam());
  const std::string tape = dir.Path("tape.t64");
  WriteBytes(tape, original);
  platform::MakeDirectory(dir.Path("out"));
  ReadAndCopyAll(MediumRef{MediumKind::Tape, tape, 0, 0}, dir.Path("out/"));
  EXPECT_EQ(ReadBytes(tape), original) << "reading changed the archive";
  SetStatus(status::Ok);
  if (CheckT64(tape)) {
    // A repaired archive reads, and a second check finds nothing more to do.
    ReadAndCopyAll(MediumRef{MediumKind::Tape, tape, 0, 0}, dir.Path("out/"));
    const std::string repaired = ReadBytes(tape);
    EXPECT_TRUE(CheckT64(tape));
    EXPECT_EQ(ReadBytes(tape), repaired);
  }
  SetStatus(status::Ok);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedTape, ::testing::ValuesIn(CorpusFiles(".t64")),
                         TestName);

class DamagedPcFile : public ::testing::TestWithParam<std::string> {};

// A GEOS file in CVT form or a container, copied from a PC folder onto an empty disk: the
// disk it lands on must validate cleanly, whatever the file claimed.
TEST_P(DamagedPcFile, CopiesOntoADiskThatStaysValid) {
  TempDir dir;
  platform::MakeDirectory(dir.Path("pc"));
  const std::string original = ReadBytes(kCorpus + GetParam());
  WriteBytes(dir.Path("pc/" + GetParam()), original);
  const std::string image = dir.Path("disk.d64");
  WriteBytes(image, EmptyImageBytes());
  const MediumRef pc{MediumKind::PcFolder, dir.Path("pc/"), 0, 0};
  const MediumRef disk{MediumKind::Image, image, 0, 0};
  SetStatus(status::Ok);
  auto listing = ReadMediumDirectory(pc);
  ASSERT_TRUE(listing);
  for (auto& entry : listing->Entries) {
    if (entry->FileType <= ftype::PcDirectory) continue;
    SetStatus(status::Ok);
    TDirEntry copy = *entry->Copy();
    ExpectStatusWhenFailed(CopyEntry(pc, copy, disk, 0), "copying " + entry->Name);
  }
  EXPECT_EQ(ReadBytes(dir.Path("pc/" + GetParam())), original);
  std::vector<ValidationReport> reports;
  SetStatus(status::Ok);
  EXPECT_TRUE(ValidateBlocks(ImageMedium(image), true, reports));
  for (const ValidationReport& r : reports) {
    ADD_FAILURE() << "the disk we wrote: problem " << int(r.kind) << " in file " << r.fileName
                  << " (counted " << r.countedBlocks << ", entry " << r.entryCount << ")";
  }
  ReadAndCopyAll(disk, dir.Path("pc/"));
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedPcFile, ::testing::ValuesIn(PcFiles()),
                         TestName);

// Settings files the fuzzers found: once read and saved, saving again changes nothing.
TEST(DamagedSettings, SavingTwiceChangesNothing) {
  for (const std::string& name : CorpusFiles(".cfg")) {
    SCOPED_TRACE(name);
    TConfig first;
    first.ReadSettings(ReadBytes(kCorpus + name));
    const std::string written = first.WriteSettings();
    TConfig second;
    second.ReadSettings(written);
    EXPECT_EQ(second.WriteSettings(), written);
  }
}

// How many files the listing of a damaged directory shows: a loop ends at the first block
// seen twice, a link off the disk ends the walk.
TEST(DamagedDirectory, ListsEveryFileOnceAndStops) {
  const struct {
    const char* file;
    std::size_t listed;
  } cases[] = {
      {"dir-loop-back.d64", 1},
      {"dir-loop-self.d64", 1},
      {"dir-link-off-disk.d64", 1},
      {"full-directory-loop.d64", 144},
      {"cross-linked.d64", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SetStatus(status::Ok);
    auto dir = ReadDirectory(ImageMedium(kCorpus + c.file));
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->Entries.Count(), c.listed);
  }
  SetStatus(status::Ok);
}

// An image cut short or overlong at every block boundary between the sizes we know opens as
// no disk at all (a status, no listing), and at each known size lists its files.
TEST(DamagedDirectory, ImagesOfEverySizeBetweenTheKnownOnes) {
  TempDir dir;
  std::string full = EmptyImageBytes(0x40);  // 40 tracks
  const MediumRef source{MediumKind::Image, dir.Path("source.d64"), 0, 0};
  WriteBytes(source.path, full);
  WriteEntryData(source, TDirEntry{.Name = "KEPT", .FileType = ftype::Prg},
                 DataListFromBytes(std::string(3000, 'k')), 0);
  full = ReadBytes(source.path);
  full.append(768, '\x01');  // and error bytes, all good
  const std::int64_t known[] = {174848, 175531, 196608, 197376};
  std::vector<std::int64_t> sizes = {0, 1, 255, 256, 257, 91392, 91648, 174847, 174849,
                                     175530, 175532, 196607, 196609, 197375, 197377, 197632};
  for (std::int64_t s = 174848 + 256; s < 197376; s += 256) sizes.push_back(s);
  for (std::int64_t k : known) sizes.push_back(k);
  const std::string image = dir.Path("cut.d64");
  for (const std::int64_t size : sizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::string bytes = full.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(size, 197376)));
    bytes.resize(static_cast<std::size_t>(size), '\0');
    WriteBytes(image, bytes);
    SetStatus(status::Ok);
    auto listing = ReadDirectory(ImageMedium(image, 0x40));
    const bool isKnown = std::find(std::begin(known), std::end(known), size) != std::end(known);
    if (isKnown) {
      ASSERT_TRUE(listing);
      EXPECT_EQ(listing->Entries.Count(), 1u);
      EXPECT_EQ(GetStatus(), status::Ok);
    } else {
      EXPECT_TRUE(!listing || listing->Entries.Empty());
      EXPECT_NE(GetStatus(), status::Ok);
    }
    CheckDisk(image);
    EXPECT_EQ(ReadBytes(image), bytes);
  }
  SetStatus(status::Ok);
}

}  // namespace
