// Faults that real-world media brought to light, each shown on the disk, tape or container
// that has it: GEOS boot files that are programs, the CVT record table of other tools,
// zero-block entries with data, locked GEOS files, containers named by other rules, file
// names that look like options, five-byte disk IDs, and entries without any file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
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

class RealDisks : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_CORPUS();
    SetStatus(status::Ok);
  }
  void TearDown() override { SetStatus(status::Ok); }

  // A copy of a corpus disk to work on.
  std::string Disk(const std::string& name) {
    const std::string path = dir.Path(name);
    std::filesystem::copy_file(CorpusPath("d64/" + name), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  std::string EmptyImage(const std::string& name) {
    const std::string path = dir.Path(name);
    WriteBytes(path, EmptyImageBytes());
    return path;
  }
  static std::unique_ptr<TDirEntry> Entry(const std::string& image, const std::string& name) {
    auto listing = ReadDirectory(ImageMedium(image));
    for (const auto& e : listing->Entries) {
      if (e->Name == name) return e->Copy();
    }
    ADD_FAILURE() << "no " << name << " in " << image;
    return std::make_unique<TDirEntry>();
  }
  static std::string Read(const std::string& image, const TDirEntry& entry) {
    TBlockList data = ReadFile(entry, ImageMedium(image));
    EXPECT_EQ(GetStatus(), status::Ok) << entry.Name;
    return BytesFromDataList(data.get());
  }
  // Writes CVT bytes to an image as a copy from a PC file does.
  static void WriteCvt(const std::string& image, const std::string& cvtBytes) {
    TBlockList data = DataListFromBytes(cvtBytes);
    const TDirEntry pc{.Name = "FILE.GEO", .FileType = ftype::PcFile};
    WriteFile(data.get(), *CvtEntry(pc, data.get(), true), ImageMedium(image));
    EXPECT_EQ(GetStatus(), status::Ok);
  }
  RunResult Tool(const std::string& arguments) { return RunCommand(Kelptool() + " " + arguments); }

  TempDir dir;
};

// The header differs only where it must: the first block address is not carried (1-2), the
// info block sits elsewhere (19-20), and the credit line is ours.
std::string WithoutAddressesAndCredit(std::string cvtBytes) {
  cvtBytes.replace(1, 2, 2, '\0');
  ClearCvtAddressAndCredit(cvtBytes);
  return cvtBytes;
}

std::string BlockBytes(std::string& image, int track, int sector) {
  return std::string(reinterpret_cast<const char*>(BlockAt(image, track, sector)), 256);
}

// The GEOS kernal and the boot files of a system disk are programs with an info block: they
// read as CVT, keep their type byte, and go onto another disk with that info block.
TEST_F(RealDisks, GeosBootFilesAreGeosFiles) {
  const std::string system = Disk("geos64-system.d64");
  std::string systemBytes = ReadBytes(system);
  const std::string target = EmptyImage("boot.d64");
  struct Case {
    const char* name;
    int blocks;
  };
  for (Case c : {Case{"GEOS", 2}, Case{"GEOBOOT", 86}, Case{"RBOOT", 2}}) {
    SCOPED_TRACE(c.name);
    const auto entry = Entry(system, c.name);
    ASSERT_EQ(entry->FileType, ftype::Prg);
    const std::string cvtBytes = Read(system, *entry);
    ASSERT_TRUE(IsCvtData(DataListFromBytes(cvtBytes).get()));
    EXPECT_EQ(static_cast<std::uint8_t>(cvtBytes[0]), 0x82);
    EXPECT_EQ(static_cast<std::uint8_t>(cvtBytes[cvt::kBlocks]), c.blocks);
    const std::string info = BlockBytes(systemBytes, entry->Extra[0], entry->Extra[1]);
    EXPECT_EQ(cvtBytes.substr(254, 254), info.substr(2));

    WriteCvt(target, cvtBytes);
    const auto copied = Entry(target, c.name);
    EXPECT_EQ(copied->FileType, ftype::Prg);
    EXPECT_EQ(copied->Blocks, c.blocks);
    EXPECT_EQ(WithoutAddressesAndCredit(Read(target, *copied)), WithoutAddressesAndCredit(cvtBytes));
    std::string targetBytes = ReadBytes(target);
    EXPECT_EQ(BlockBytes(targetBytes, copied->Extra[0], copied->Extra[1]), info);
  }
  std::vector<ValidationReport> reports;
  EXPECT_TRUE(ValidateBlocks(ImageMedium(target), true, reports));
  EXPECT_TRUE(reports.empty());
}

// Validation keeps every block of a GEOS disk: info blocks, index blocks and records of the
// program files too. The one change it makes is on the GEOS 128 system disk, whose BAM marks
// two blocks used that no file owns (23/7 and 30/7, both zeros): those become free, as the
// drive's own validation frees them.
TEST_F(RealDisks, ValidationKeepsEveryByteOfGeosDisks) {
  struct Case {
    const char* disk;
    std::vector<std::pair<int, int>> unowned;
  };
  const Case cases[] = {{"geos64-system.d64", {}},  {"geos64-apps.d64", {}},
                        {"geos64-spell.d64", {}},   {"cp-clock-f83.d64", {}},
                        {"bb-rtc-utils.d64", {}},   {"geos128-system.d64", {{23, 7}, {30, 7}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disk);
    const std::string image = Disk(c.disk);
    std::string expected = ReadBytes(image);
    for (auto [t, s] : c.unowned) {
      std::uint8_t* bam = BlockAt(expected, 18, 0);
      ++bam[4 * t];
      bam[4 * t + 1 + s / 8] = static_cast<std::uint8_t>(bam[4 * t + 1 + s / 8] | (1 << (s % 8)));
    }
    std::vector<ValidationReport> reports;
    EXPECT_TRUE(ValidateBlocks(ImageMedium(image), true, reports));
    EXPECT_TRUE(reports.empty()) << reports.size() << " reports, the first for "
                                 << (reports.empty() ? "" : reports[0].fileName);
    EXPECT_TRUE(ValidateBlocks(ImageMedium(image), false, reports));
    EXPECT_TRUE(ReadBytes(image) == expected);
  }
}

// The record table of the real CVT holds the link byte of each record's last block, and its
// last block holds only its real bytes. Through an image and back it comes out as it went in,
// the records end on the disk with those link bytes, and cbmconvert reads the same records.
TEST_F(RealDisks, RealCvtGoesThroughAnImageUnchanged) {
  const std::string original = ReadBytes(CorpusPath("cvt/configure-v2.0.cvt"));
  const std::string image = EmptyImage("cvt.d64");
  WriteCvt(image, original);
  const auto entry = Entry(image, "CONFIGURE");
  ASSERT_EQ(entry->Extra[2], 1);
  const std::string back = Read(image, *entry);
  EXPECT_EQ(back.size(), original.size());
  EXPECT_TRUE(WithoutAddressesAndCredit(back) == WithoutAddressesAndCredit(original));

  std::string bytes = ReadBytes(image);
  const std::uint8_t* index = BlockAt(bytes, entry->Track, entry->Sector);
  const std::string table = original.substr(2 * 254, 254);
  int records = 0;
  for (int r = 0; r < 127; ++r) {
    if (table[2 * static_cast<std::size_t>(r)] == 0) continue;
    ++records;
    int t = index[2 + 2 * r], s = index[3 + 2 * r];
    for (int n = 1; n < table[2 * static_cast<std::size_t>(r)]; ++n) {
      const std::uint8_t* block = BlockAt(bytes, t, s);
      t = block[0];
      s = block[1];
    }
    EXPECT_EQ(BlockAt(bytes, t, s)[0], 0) << r;
    EXPECT_EQ(BlockAt(bytes, t, s)[1], static_cast<std::uint8_t>(table[2 * static_cast<std::size_t>(r) + 1])) << r;
  }
  EXPECT_EQ(records, 6);

  if (!HaveProgram("cbmconvert")) GTEST_SKIP() << "cbmconvert is not installed";
  const std::string out = dir.Path("out");
  std::filesystem::create_directory(out);
  ASSERT_EQ(RunCommand("cd " + Quote(out) + " && cbmconvert -N -d " + Quote(image)).exitCode, 0);
  std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(out), {});
  ASSERT_EQ(files.size(), 1u);
  CvtParts theirs, ours;
  ASSERT_TRUE(SplitCvt(ReadBytes(files[0].string()), theirs));
  ASSERT_TRUE(SplitCvt(original, ours));
  EXPECT_EQ(theirs.records, ours.records);
  EXPECT_EQ(theirs.table, ours.table);
  EXPECT_EQ(theirs.info, ours.info);
}

// Twelve entries of 0 blocks share the loader chain at 18/2: each reads as those 10 blocks.
// Only an entry that points at the directory itself is an empty file.
TEST_F(RealDisks, ZeroBlockEntriesOnTheDirectoryTrackHaveData) {
  const std::string image = Disk("bitnax-oxyron.d64");
  std::string bytes = ReadBytes(image);
  std::string chain;
  for (int t = 18, s = 2; t != 0;) {
    const std::uint8_t* block = BlockAt(bytes, t, s);
    chain.append(reinterpret_cast<const char*>(block) + 2, block[0] != 0 ? 254u : block[1] - 1u);
    t = block[0];
    s = block[1];
  }
  ASSERT_EQ(chain.size(), 9 * 254u + 22);
  auto listing = ReadDirectory(ImageMedium(image));
  ASSERT_EQ(listing->Entries.Count(), 12u);
  for (const auto& e : listing->Entries) {
    EXPECT_EQ(e->Blocks, 0);
    EXPECT_TRUE(Read(image, *e) == chain) << e->Name;
  }

  // An entry of 0 blocks that points at the first directory block has no data of its own.
  BlockAt(bytes, 18, 1)[3] = 18;
  BlockAt(bytes, 18, 1)[4] = 1;
  WriteBytes(image, bytes);
  EXPECT_EQ(Read(image, ReadDirectory(ImageMedium(image))->Entries.At(0)), "");
}

// A locked GEOS file keeps its lock in CVT form and on the next disk.
TEST_F(RealDisks, LockedGeosFileStaysLocked) {
  const std::string image = Disk("bb-rtc-utils.d64");
  const auto entry = Entry(image, "BBRTCtoGEOS");
  ASSERT_EQ(entry->Flags & eflag::Locked, eflag::Locked);
  const std::string cvtBytes = Read(image, *entry);
  EXPECT_EQ(static_cast<std::uint8_t>(cvtBytes[0]), 0xC3);
  const std::string target = EmptyImage("locked.d64");
  WriteCvt(target, cvtBytes);
  std::string bytes = ReadBytes(target);
  EXPECT_EQ(BlockAt(bytes, 18, 1)[2], 0xC3);
  EXPECT_EQ(Entry(target, "BBRTCtoGEOS")->Flags & eflag::Locked, eflag::Locked);
}

// vdclptest.p00 holds VDCLPTEST2, whose container name by the 8-character rule would be
// VDCLPTS2.P00: the file listed is the file read, renamed and deleted.
TEST_F(RealDisks, ContainerNamedByAnotherRuleIsTheFileListed) {
  const std::string folder = dir.Path("p00/");
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(CorpusPath("p00/vdclptest.p00"), folder + "vdclptest.p00");
  const std::string whole = ReadBytes(folder + "vdclptest.p00");
  auto listing = ReadPCDirectory(folder);
  const TDirEntry* entry = nullptr;
  for (const auto& e : listing->Entries) {
    if (e->Name == "VDCLPTEST2") entry = e.get();
  }
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(FindContainer(*entry, folder), "vdclptest.p00");
  TBlockList data = ReadPCFile(folder, *entry);
  EXPECT_EQ(GetStatus(), status::Ok);
  EXPECT_EQ(BytesFromDataList(data.get()), whole.substr(26));
  DeletePCFile(folder, *entry);
  EXPECT_EQ(GetStatus(), status::Ok);
  EXPECT_FALSE(std::filesystem::exists(folder + "vdclptest.p00"));
}

// "--EXAMPLE DEMO--" is a file name wherever a name goes, with or without "--" before it.
TEST_F(RealDisks, FileNameThatStartsWithTwoDashes) {
  const std::string image = Quote(Disk("spindle-example.d64"));
  const std::string name = Quote("--EXAMPLE DEMO--");
  const std::string out = Quote(dir.Path("demo.prg"));
  for (const std::string& args :
       {"read " + image + " " + name + " " + out, "read -- " + image + " " + name + " " + out,
        "type " + image + " " + name + " SEQ --lock", "type " + image + " -- " + name + " PRG",
        "rename " + image + " " + name + " --DEMO--", "delete " + image + " --DEMO--"}) {
    const RunResult r = Tool(args);
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
  }
  EXPECT_EQ(ReadBytes(dir.Path("demo.prg")).size(), 623u);
  const RunResult listing = Tool("dir " + image);
  EXPECT_EQ(listing.output.find("DEMO"), std::string::npos) << listing.output;
  // An option the command does not know, before the medium, is still refused.
  EXPECT_EQ(Tool("read --bogus " + image + " " + name + " " + out).exitCode, 2);
}

// The header shows the five bytes of ID and DOS type as the disk holds them.
TEST_F(RealDisks, DiskIdShowsItsFiveBytes) {
  struct Case {
    const char* disk;
    const char* header;
  };
  for (Case c : {Case{"armalyte-remember.d64", "0 \"ONCE UPON A TIME\" -REM-\n"},
                 Case{"wool-on-her-mind.d64", "0 \"-C0SINE SYSTEMS-\" 2006 \n"},
                 Case{"bitnax-oxyron.d64", "0 \"OXYRON          \" SIDE1\n"},
                 Case{"geos64-system.d64", "0 \"System          \" 00 2A\n"}}) {
    const RunResult r = Tool("dir " + Quote(CorpusPath(std::string("d64/") + c.disk)));
    EXPECT_EQ(r.output.substr(0, r.output.find('\n') + 1), c.header);
  }
}

// An entry at 0/0 has no file: copying it says so and fails, and nothing is written.
TEST_F(RealDisks, EntryWithoutFileIsNotCopiedQuietly) {
  const std::string image = Quote(Disk("php-d64-test.d64"));
  const std::string tape = dir.Path("t.t64");
  const std::string folder = dir.Path("pc/");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(Tool("new " + Quote(tape)).exitCode, 0);
  const std::string before = ReadBytes(tape);
  for (const std::string& target : {tape, folder}) {
    const RunResult r = Tool("copy " + image + " " + Quote("    THIS IS     ") + " " + Quote(target));
    EXPECT_EQ(r.exitCode, 1) << target;
    EXPECT_NE(r.output.find("points at track 0"), std::string::npos) << r.output;
  }
  EXPECT_EQ(ReadBytes(tape), before);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
