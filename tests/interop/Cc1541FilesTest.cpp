// Files move between cc1541 (and cbmconvert) and kelptool without a byte changing.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

const std::size_t kSizes[] = {1, 253, 254, 255, 5000, 400 * 254 + 17};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + size) % 256);
  return bytes;
}

class FilesInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  }
  std::string Local(std::size_t size) {
    const std::string p = dir.Path("in" + std::to_string(size));
    WriteBytes(p, Pattern(size));
    return p;
  }
  TempDir dir;
};

TEST_F(FilesInterop, FilesWrittenByCc1541ReadBackIdentical) {
  // 35 tracks, then 40 tracks with the SpeedDOS and the Dolphin DOS BAM layouts.
  for (const char* layout : {"", "-4", "-5"}) {
    const std::string image = dir.Path(std::string("c") + layout + ".d64");
    std::string cmd = std::string("cc1541 -q ") + layout;
    for (std::size_t size : kSizes) {
      cmd += " -f f" + std::to_string(size) + " -w " + Local(size);
    }
    ASSERT_EQ(RunCommand(cmd + " " + image).exitCode, 0);
    for (std::size_t size : kSizes) {
      const std::string out = dir.Path("out");
      // cc1541 stores lower-case ASCII as unshifted PETSCII, that is upper-case ASCII.
      RunResult r = RunCommand(Kelptool() + " read " + image + " F" + std::to_string(size) + " " + out);
      ASSERT_EQ(r.exitCode, 0) << layout << " " << size << ": " << r.output;
      EXPECT_EQ(ReadBytes(out), Pattern(size)) << layout << " " << size;
    }
  }
}

// cc1541 refuses an empty input file; cbmconvert stores one as an entry of 0 blocks whose
// first block is an unused one.
TEST_F(FilesInterop, EmptyFileWrittenByCbmconvertReadsBackEmpty) {
  if (!HaveProgram("cbmconvert")) GTEST_SKIP() << "cbmconvert is not installed";
  const std::string image = dir.Path("z.d64");
  const std::string input = dir.Path("zero.prg");
  WriteBytes(input, "");
  RunResult made = RunCommand("cbmconvert -D4 " + image + " " + input);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string out = dir.Path("out");
  WriteBytes(out, "old contents");
  RunResult r = RunCommand(Kelptool() + " read " + image + " ZERO " + out);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadBytes(out), "");
}

TEST_F(FilesInterop, ImagesWrittenByKelptoolPassCc1541AndCbmconvert) {
  struct Layout {
    const char* ours;    // kelptool's options for the new image
    const char* theirs;  // cc1541's for the same BAM layout
    std::size_t fill;    // bytes of one more file, enough to reach past track 35
    const char* file;
  };
  for (const Layout& l :
       {Layout{"", "", 0, "k.d64"}, Layout{" --tracks 40 --ext speeddos", " -4", 300 * 254, "k4.d64"},
        Layout{" --tracks 40 --ext dolphin", " -5", 300 * 254, "k5.d64"}}) {
    SCOPED_TRACE(l.file);
    const std::string image = dir.Path(l.file);
    ASSERT_EQ(RunCommand(Kelptool() + " new " + image + " OURS,K1" + l.ours).exitCode, 0);
    std::vector<std::size_t> sizes(std::begin(kSizes), std::end(kSizes));
    if (l.fill != 0) sizes.push_back(l.fill);
    for (std::size_t size : sizes) {
      RunResult w = RunCommand(Kelptool() + " write " + image + " " + Local(size) + " --name F" +
                               std::to_string(size));
      ASSERT_EQ(w.exitCode, 0) << w.output;
    }
    ASSERT_EQ(RunCommand(Kelptool() + " delete " + image + " F5000").exitCode, 0);
    // cc1541's own check (-V) rejects even the 40-track images cc1541 writes itself, so it
    // checks the 35-track one only.
    const std::string check = l.fill == 0 ? " -V" : "";
    RunResult added = RunCommand("cc1541 -q" + check + l.theirs + " -f theirs -w " + Local(3000) +
                                 " " + image);
    ASSERT_EQ(added.exitCode, 0) << added.output;
    RunResult listing = RunCommand(std::string("cc1541") + l.theirs + " " + image);
    for (std::size_t size : sizes) {
      if (size == 5000) continue;
      const std::string blocks = std::to_string((size + 253) / 254);
      const std::string line =
          blocks + std::string(5 - blocks.size(), ' ') + "\"f" + std::to_string(size) + "\"";
      EXPECT_NE(listing.output.find(line), std::string::npos) << line << "\n" << listing.output;
    }
    EXPECT_EQ(RunCommand(Kelptool() + " validate --check " + image).output, "");
    // The file cc1541 added reads back through us.
    const std::string back = dir.Path("theirs.out");
    RunResult r = RunCommand(Kelptool() + " read " + image + " THEIRS " + back);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadBytes(back), Pattern(3000));
  }

  if (!HaveProgram("cbmconvert")) GTEST_SKIP() << "cbmconvert is not installed";
  const std::string image = dir.Path("k.d64");
  const std::string out = dir.Path("extract");
  std::filesystem::create_directory(out);
  RunResult x = RunCommand("cd " + out + " && cbmconvert -P -d " + image);
  ASSERT_EQ(x.exitCode, 0) << x.output;
  for (std::size_t size : kSizes) {
    if (size == 5000) continue;
    // cbmconvert writes P00 containers named after the C64 names: a 26-byte header, then
    // the file.
    const std::string name = out + "/f" + std::to_string(size) + ".p00";
    ASSERT_TRUE(std::filesystem::exists(name)) << name << "\n" << x.output;
    const std::string container = ReadBytes(name);
    EXPECT_EQ(container.substr(0, 8), std::string("C64File\0", 8));
    EXPECT_EQ(container.substr(26), Pattern(size)) << size;
  }
}

// A PC file's host name becomes a C64 name in capitals, as a C64 user types and loads it:
// unshifted letters (0x41-0x5A), which cc1541 prints in lower case. A P00 container's stored
// name is C64 bytes already and arrives as it is.
TEST_F(FilesInterop, HostNamesBecomeC64NamesInCapitalsContainerNamesStay) {
  const std::string image = dir.Path("h.d64");
  const std::string pc = dir.Path("pc") + "/";
  std::filesystem::create_directory(pc);
  ASSERT_EQ(RunCommand(Kelptool() + " new " + image + " NAMES").exitCode, 0);
  WriteBytes(pc + "hello.prg", "x");
  std::string container = std::string("C64File\0", 8) + "Mixed Case" + std::string(8, '\0');
  WriteBytes(pc + "mixed.p00", container + "y");
  auto run = [](const std::string& args) {
    RunResult r = RunCommand(Kelptool() + args);
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
  };
  run(" write " + image + " " + pc + "hello.prg");
  run(" write " + image + " " + pc + "hello.prg --name typed");
  run(" delete " + image + " HELLO.PRG");  // the copy below brings it back
  run(" copy " + pc + " hello.prg " + image);
  run(" copy " + pc + " 'Mixed Case' " + image);
  const std::string listing = RunCommand("cc1541 " + image).output;
  for (const char* shown : {"\"hello.prg\"", "\"typed\""}) {
    EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;
  }
  // The directory slots at 18/1 in the order written (the deleted HELLO.PRG's slot is reused).
  std::string bytes = ReadBytes(image);
  const std::uint8_t* slots = BlockAt(bytes, 18, 1);
  auto nameAt = [&](int slot) {
    std::string name(reinterpret_cast<const char*>(slots + slot * 32 + 5), 16);
    return name.substr(0, name.find('\xA0'));
  };
  EXPECT_EQ(nameAt(0), "\x48\x45\x4C\x4C\x4F\x2E\x50\x52\x47");  // HELLO.PRG
  EXPECT_EQ(nameAt(1), "TYPED");
  EXPECT_EQ(nameAt(2), "Mixed Case");
}

}  // namespace
