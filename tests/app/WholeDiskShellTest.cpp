// Whole disks from the shell against a simulated 1541: the disk into a new D64 file in each
// copy mode, read errors on the way, a D64 file onto the disk, and new empty D64 and T64
// files, all through the dialogs a user goes through.
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/FileOps.h"
#include "drives/DriveRig.h"
#include "media/Geometry.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "platform/WriteFaults.h"
#include "tv/Keys.h"

namespace {

constexpr int kBlocks = 683;

bool FreeInBam(std::string image, int t, int s) {
  return (BlockAt(image, 18, 0)[4 * t + 1 + s / 8] >> (s % 8)) & 1;
}

// A disk holding one three-block file; every free block (track 18's too) filled with a
// pattern, so that each copy mode leaves its own mark.
std::string PatternDisk() {
  std::string image = EmptyImageBytes(0, "SOURCE", "SR");
  TempDir tmp;
  WriteBytes(tmp.Path("d.d64"), image);
  TBlockList list = DataListFromBytes(std::string(700, 'F'));
  WriteFile(list.get(), TDirEntry{.Blocks = 3, .Name = "FILE", .FileType = ftype::Prg},
            ImageMedium(tmp.Path("d.d64")));
  image = ReadBytes(tmp.Path("d.d64"));
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      if (!FreeInBam(image, t, s)) continue;
      for (int j = 0; j < 256; ++j)
        BlockAt(image, t, s)[j] = static_cast<std::uint8_t>(0x40 | ((t + s + j) & 0x3F));
    }
  }
  return image;
}

// The first two blocks of the disk's first file, as block numbers.
std::pair<int, int> FirstFileBlocks(std::string image) {
  const std::uint8_t* dir = BlockAt(image, 18, 1);
  const int t1 = dir[3], s1 = dir[4];
  const std::uint8_t* first = BlockAt(image, t1, s1);
  return {geometry::BlockIndex1541(t1, s1), geometry::BlockIndex1541(first[0], first[1])};
}

// Error bytes for the disk: 2 (header not found) on its first file's first block, 5 (data
// checksum) on its second.
std::string FileBlockErrors(const std::string& disk) {
  const auto [first, second] = FirstFileBlocks(disk);
  std::string errors(kBlocks, '\x01');
  errors[static_cast<std::size_t>(first)] = 2;
  errors[static_cast<std::size_t>(second)] = 5;
  return errors;
}

class WholeDiskShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
  }
  // The drive's disk, then the program; `settings` go into kelpton.cfg.
  void StartWith(const std::string& disk, const std::string& settings) {
    WriteBytes(dir.Path("drive.d64"), disk);
    rig = std::make_unique<DriveRig>(
        std::vector<RigDrive>{{8, sim::dos::Model::D1541, dir.Path("drive.d64")}});
    WriteBytes(dir.Path("kelpton.cfg"), ReadBytes(dir.Path("kelpton.cfg")) + settings);
    Start();
  }
  // A key typed once the long work has stopped for a question (the work's Esc polling
  // throws away keys typed ahead).
  void Answer(const std::string& text) {
    script.push_back([=](tv::HeadlessBackend& b) {
      b.PushPause();
      b.PushText(text);
    });
  }
  void AnswerKey(std::uint16_t code) {
    script.push_back([=](tv::HeadlessBackend& b) {
      b.PushPause();
      b.PushKey(code);
    });
  }
  // The disk-to-image command up to the chosen name.
  void DiskToImageNamed(const std::string& name) {
    Command(shell::cmDiskToImage);
    Type(name);
    Key(tv::kbEnter);
  }
  std::unique_ptr<DriveRig> rig;
};

class CopyModes : public WholeDiskShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(CopyModes, DiskToNewImageHoldsTheBlocksOfTheMode) {
  const int mode = GetParam();
  if (mode == copymode::AllBlocks) SKIP_WHEN_SANITIZED();  // 683 blocks
  const std::string source = PatternDisk();
  Command(shell::cmOpenImagePanel);
  DiskToImageNamed("copy.d64");
  StartWith(source, "DiskMode=" + std::to_string(mode) + "\n");
  RunToEnd();
  const std::string image = ReadBytes(dir.Path("d64/copy.d64"));
  ASSERT_EQ(image.size(), 174848u) << screen->Dump();  // no read errors: no error bytes
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      const bool taken = mode == copymode::AllBlocks || !FreeInBam(source, t, s) ||
                         (mode == copymode::UsedAndDirectory && t == 18);
      const std::size_t at = static_cast<std::size_t>(geometry::BlockIndex1541(t, s)) * 256;
      const std::string expected = taken ? source.substr(at, 256) : std::string(256, '\0');
      ASSERT_EQ(image.substr(at, 256), expected) << "mode " << mode << " block " << t << "/" << s;
    }
  }
  EXPECT_NE(screen->Find("copy.d64").X, -1) << screen->Dump();  // the image panel lists it
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyModes, ::testing::Values(0, 1, 2));

// Error bytes 2 (header not found) and 5 (data checksum) on the file's first two blocks:
// the read-error box comes for each (retry brings it back, skip goes on), the list names
// both, and the question keeps the error bytes in the image.
TEST_F(WholeDiskShellTest, ReadErrorsAreListedAndKeptInTheImage) {
  const std::string source = PatternDisk();
  const std::string errors = FileBlockErrors(source);
  DiskToImageNamed("errors.d64");
  Answer("r");  // first block: retry, it fails again
  Answer("s");  // skip
  Answer("s");  // second block: skip
  StartWith(source + errors, "DiskMode=1\n");
  // Stop the script at the list, to read it.
  app->Run();
  EXPECT_NE(screen->Find("2 read errors").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("Header not found").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("Checksum error in data").X, -1) << screen->Dump();
  app->Done();
}

TEST_F(WholeDiskShellTest, KeptErrorBytesAreExactlyTheSkippedBlocks) {
  const std::string source = PatternDisk();
  const std::string errors = FileBlockErrors(source);
  DiskToImageNamed("errors.d64");
  Answer("s");
  Answer("s");
  AnswerKey(tv::kbEnter);  // the list
  Key(tv::kbEnter);        // keep the error bytes: yes
  StartWith(source + errors, "DiskMode=1\nIncludeError=0\n");
  RunToEnd();
  const std::string image = ReadBytes(dir.Path("d64/errors.d64"));
  ASSERT_EQ(image.size(), 175531u) << screen->Dump();
  EXPECT_EQ(image.substr(174848), errors);
}

TEST_F(WholeDiskShellTest, AbortAtAReadErrorWritesNothing) {
  std::string source = PatternDisk();
  std::string errors(kBlocks, '\x01');
  errors[static_cast<std::size_t>(FirstFileBlocks(source).first)] = 2;
  DiskToImageNamed("never.d64");
  AnswerKey(tv::kbEsc);  // the read-error box: stop
  StartWith(source + errors, "DiskMode=1\n");
  RunToEnd();
  EXPECT_FALSE(std::filesystem::exists(dir.Path("d64/never.d64")));
}

TEST_F(WholeDiskShellTest, EscDuringTheReadWritesNothing) {
  DiskToImageNamed("stopped.d64");
  Key(tv::kbSpace);  // thrown away as the work starts
  Key(tv::kbEsc);    // typed while the disk is read
  StartWith(PatternDisk(), "DiskMode=1\n");
  RunToEnd();
  EXPECT_FALSE(std::filesystem::exists(dir.Path("d64/stopped.d64")));
  EXPECT_EQ(screen->Find("rror").X, -1) << screen->Dump();  // the user's stop needs no message
}

TEST_F(WholeDiskShellTest, WrongExtensionSaysSoAndReadsNothing) {
  DiskToImageNamed("copy.prg");
  StartWith(PatternDisk(), "");
  const std::uint64_t before = rig->machine->Now();
  RunToEnd();
  EXPECT_NE(screen->Find("must end").X, -1) << screen->Dump();
  EXPECT_FALSE(std::filesystem::exists(dir.Path("d64/copy.prg")));
  EXPECT_EQ(rig->machine->Now(), before);  // not a byte on the bus
}

TEST_F(WholeDiskShellTest, NewEmptyImageIsNamedAfterItsFile) {
  Command(shell::cmCreateImage);
  Type("blank.d64");
  Key(tv::kbEnter);
  StartWith(PatternDisk(), "");
  RunToEnd();
  std::string image = ReadBytes(dir.Path("d64/blank.d64"));
  ASSERT_EQ(image.size(), 174848u) << screen->Dump();
  const std::uint8_t* bam = BlockAt(image, 18, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bam + 0x90), 5), "BLANK");
  EXPECT_EQ(bam[0x95], 0xA0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bam + 0xA2), 2), "00");
}

TEST_F(WholeDiskShellTest, NewTapeArchive) {
  Command(shell::cmCreateTape);
  Type("new.t64");
  Key(tv::kbEnter);
  StartWith(PatternDisk(), "");
  RunToEnd();
  const std::string tape = ReadBytes(dir.Path("d64/new.t64"));
  ASSERT_GE(tape.size(), 64u) << screen->Dump();
  EXPECT_EQ(tape.substr(0, 3), "C64");
}

TEST_F(WholeDiskShellTest, AnExistingFileIsReplacedOnlyAfterYes) {
  WriteBytes(dir.Path("d64/kept.d64"), "OLD");
  Command(shell::cmCreateImage);
  Type("kept.d64");
  Key(tv::kbEnter);
  Key(tv::kbEsc);  // overwrite? no
  StartWith(PatternDisk(), "");
  RunToEnd();
  EXPECT_EQ(ReadBytes(dir.Path("d64/kept.d64")), "OLD");
}

TEST_F(WholeDiskShellTest, NotEnoughMemoryStopsBeforeTheFileDialog) {
  ::setenv("KELPTON_HEAP", "100000", 1);
  Command(shell::cmDiskToImage);
  StartWith(PatternDisk(), "");
  RunToEnd();
  ::unsetenv("KELPTON_HEAP");
  EXPECT_NE(screen->Find("218984").X, -1) << screen->Dump();
}

// The image under the image panel's cursor onto the drive's disk, in copy mode 1: the
// drive's disk gets every block the image uses.
TEST_F(WholeDiskShellTest, ImageOntoTheDisk) {
  const std::string image = PatternDisk();
  WriteBytes(dir.Path("d64/work.d64"), image);
  Command(shell::cmOpenImagePanel);
  Key(tv::kbDown);  // the cursor onto work.d64
  Command(shell::cmImageToDisk);
  Key(tv::kbEnter);  // confirm
  StartWith(EmptyImageBytes(0, "TARGET", "TG"), "DiskMode=1\n");
  RunToEnd();
  const std::string disk = ReadBytes(dir.Path("drive.d64"));
  for (int t = 1; t <= 35; ++t) {
    for (int s = 0; s < geometry::Sectors1541(t); ++s) {
      if (FreeInBam(image, t, s)) continue;
      const std::size_t at = static_cast<std::size_t>(geometry::BlockIndex1541(t, s)) * 256;
      ASSERT_EQ(disk.substr(at, 256), image.substr(at, 256)) << t << "/" << s << screen->Dump();
    }
  }
}

// The files of a folder, by name.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(folder))
    names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A full host disk while a new image is written over an old one (the same writer as the disk
// copy's): each write step failing in turn leaves the old file whole, no half-written file
// beside it, and an error on the screen; the first step past the image's own ones writes it.
TEST_F(WholeDiskShellTest, AFullHostDiskKeepsTheOldImage) {
  const std::string old = EmptyImageBytes(0, "OLD IMAGE", "OL");
  bool written = false;
  for (int step = 1; step <= 8 && !written; ++step) {
    app.reset();
    rig.reset();  // one simulated machine at a time
    script.clear();
    WriteBytes(dir.Path("d64/old.d64"), old);
    Command(shell::cmCreateImage);
    Type("old.d64");
    Key(tv::kbEnter);
    Key(tv::kbEnter);  // replace it: yes
    StartWith(PatternDisk(), "");
    platform::FailWriteStep(step, ENOSPC);
    app->Run();
    platform::ResetWriteSteps();
    std::string now = ReadBytes(dir.Path("d64/old.d64"));
    if (now == old) {
      EXPECT_NE(screen->Find("Error").X, -1) << "step " << step << "\n" << screen->Dump();
      EXPECT_EQ(FilesIn(dir.Path("d64")), (std::vector<std::string>{"old.d64", "work.d64"}))
          << "step " << step;
    } else {
      written = true;
      EXPECT_GE(step, 5);  // open, write, sync, close and rename each failed before
      EXPECT_EQ(now.size(), 174848u) << "step " << step;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(BlockAt(now, 18, 0) + 0x90), 3), "OLD");
      EXPECT_EQ(screen->Find("Error").X, -1) << "step " << step << "\n" << screen->Dump();
    }
    app->Done();
  }
  EXPECT_TRUE(written);
}

// The disk copy's own write failing: the old image stays, the user is told.
TEST_F(WholeDiskShellTest, AFullHostDiskAfterTheDiskWasReadKeepsTheOldImage) {
  const std::string old = EmptyImageBytes(0, "OLD IMAGE", "OL");
  WriteBytes(dir.Path("d64/old.d64"), old);
  DiskToImageNamed("old.d64");
  Key(tv::kbEnter);  // replace it: yes
  StartWith(PatternDisk(), "DiskMode=1\n");
  platform::FailWriteStep(2, ENOSPC);  // the first write of the new file's bytes
  app->Run();
  platform::ResetWriteSteps();
  EXPECT_EQ(ReadBytes(dir.Path("d64/old.d64")), old);
  EXPECT_EQ(FilesIn(dir.Path("d64")), (std::vector<std::string>{"old.d64", "work.d64"}));
  EXPECT_NE(screen->Find("The file cannot be written").X, -1) << screen->Dump();
  app->Done();
}

// The drive drops off the bus while the disk is read: no image is written (the old one is
// kept), and the user is told.
TEST_F(WholeDiskShellTest, ADriveThatVanishesWhileTheDiskIsReadWritesNoImage) {
  const std::string old = EmptyImageBytes(0, "OLD IMAGE", "OL");
  WriteBytes(dir.Path("d64/old.d64"), old);
  DiskToImageNamed("old.d64");
  Key(tv::kbEnter);  // replace it: yes
  StartWith(PatternDisk(), "DiskMode=2\n");
  rig->machine->Drive(8)->StopAnsweringAfterBits(20000);  // a few blocks into the disk
  app->Run();
  EXPECT_TRUE(rig->machine->Drive(8)->Dead());
  EXPECT_EQ(ReadBytes(dir.Path("d64/old.d64")), old);
  EXPECT_EQ(FilesIn(dir.Path("d64")), (std::vector<std::string>{"old.d64", "work.d64"}));
  EXPECT_NE(screen->Find("Read error").X, -1) << screen->Dump();  // the box to stop at
  app->Done();
}

// The same in the middle of a file copied from the drive into an image: the image stays as
// it was and the failure is shown.
TEST_F(WholeDiskShellTest, ADriveThatVanishesWhileAFileIsCopiedLeavesTheImage) {
  SKIP_WHEN_SANITIZED();  // a hundred blocks through the simulated drive
  std::string disk = EmptyImageBytes(0, "SOURCE", "SR");
  WriteBytes(dir.Path("source.d64"), disk);
  TBlockList data = DataListFromBytes(std::string(100 * 254, 'B'));
  WriteFile(data.get(), TDirEntry{.Blocks = 100, .Name = "BIG", .FileType = ftype::Prg},
            ImageMedium(dir.Path("source.d64")));
  const std::string target = ReadBytes(dir.Path("d64/work.d64"));
  Command(shell::cmOpenDrivePanel);
  Command(shell::cmOpenImagePanel);
  Key(tv::kbDown);  // the cursor onto work.d64
  Command(shell::cmCopyDriveToImage);
  StartWith(ReadBytes(dir.Path("source.d64")), "ShowDialog=0\n");
  rig->machine->Drive(8)->StopAnsweringAfterBits(120000);  // past the listing, inside BIG
  app->Run();
  EXPECT_TRUE(rig->machine->Drive(8)->Dead()) << screen->Dump();
  EXPECT_EQ(ReadBytes(dir.Path("d64/work.d64")), target);
  EXPECT_NE(screen->Find("Error").X, -1) << screen->Dump();
  app->Done();
}

}  // namespace
