// kelptool over tape archives and PC folders, end to end: files travel to and from
// cbmconvert unchanged, and failures end with the status codes of the media.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/CvtFiles.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 11 + size) % 256);
  return bytes;
}

class KelptoolMedia : public ::testing::Test {
 protected:
  RunResult Tool(const std::string& arguments) { return RunCommand(Kelptool() + " " + arguments); }
  TempDir dir;
};

TEST_F(KelptoolMedia, ArchivesAndContainersInterchangeWithCbmconvert) {
  if (!HaveProgram("cbmconvert")) GTEST_SKIP() << "cbmconvert is not installed";
  const std::string tape = dir.Path("t.t64");
  const std::string input = dir.Path("in.prg");
  WriteBytes(input, Pattern(5000));
  ASSERT_EQ(Tool("new " + Quote(tape)).exitCode, 0);
  ASSERT_EQ(Tool("write " + Quote(tape) + " " + Quote(input) + " --name GAME").exitCode, 0);

  // cbmconvert unpacks our archive to the very same bytes.
  const std::string out = dir.Path("native");
  std::filesystem::create_directory(out);
  ASSERT_EQ(RunCommand("cd " + Quote(out) + " && cbmconvert -N -t " + Quote(tape)).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(out + "/game.prg"));
  EXPECT_EQ(ReadBytes(out + "/game.prg"), Pattern(5000));

  // Its P00 containers (lower-case names, 0xA0-padded C64 names) read back through us.
  const std::string image = dir.Path("d.d64");
  const std::string pc = dir.Path("pc");
  std::filesystem::create_directory(pc);
  ASSERT_EQ(Tool("new " + Quote(image) + " DISK").exitCode, 0);
  ASSERT_EQ(Tool("copy " + Quote(tape) + " GAME " + Quote(image)).exitCode, 0);
  ASSERT_EQ(RunCommand("cd " + Quote(pc) + " && cbmconvert -P -d " + Quote(image)).exitCode, 0);
  const RunResult listing = Tool("dir " + Quote(pc + "/"));
  EXPECT_NE(listing.output.find("\"GAME\" PRG"), std::string::npos) << listing.output;
  ASSERT_EQ(Tool("read " + Quote(pc + "/") + " GAME " + Quote(dir.Path("back.prg"))).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("back.prg")), Pattern(5000));
  // Our own container of the same name is refused: the lower-case one holds it already.
  const RunResult again = Tool("copy " + Quote(image) + " GAME " + Quote(pc + "/") + " --p00");
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("status 104"), std::string::npos) << again.output;
}

// The image commands a user types, one after the other on one image.
TEST_F(KelptoolMedia, ImageCommandsEndToEnd) {
  const std::string image = dir.Path("e.d64");
  const std::string input = dir.Path("g.prg");
  const std::string back = dir.Path("back");
  WriteBytes(input, Pattern(600));
  ASSERT_EQ(Tool("new " + Quote(image) + " WORK,W1 --errors").exitCode, 0);
  EXPECT_EQ(ReadBytes(image).size(), 175531u);  // the error bytes follow the blocks
  ASSERT_EQ(Tool("write " + Quote(image) + " " + Quote(input) + " --name GAME").exitCode, 0);
  struct Step {
    std::string arguments;
    std::string listed;  // a line of the listing afterwards
  };
  const Step steps[] = {
      {"rename " + Quote(image) + " GAME PLAY", "3    \"PLAY\"             PRG"},
      {"type " + Quote(image) + " PLAY SEQ --lock", "3    \"PLAY\"             SEQ<"},
      {"type " + Quote(image) + " PLAY PRG --unlock", "3    \"PLAY\"             PRG\n"},
      {"wipe " + Quote(image), "661 BLOCKS FREE."},
      // Bytes outside printable ASCII are listed as {$xx}.
      {"write " + Quote(image) + " " + Quote(input) + " --name " + Quote("\xC5" "A\n"),
       "\"{$c5}A{$0a}\""},
  };
  for (const Step& s : steps) {
    const RunResult r = Tool(s.arguments);
    ASSERT_EQ(r.exitCode, 0) << s.arguments << ": " << r.output;
    const RunResult listing = Tool("dir " + Quote(image));
    EXPECT_NE(listing.output.find(s.listed), std::string::npos) << s.arguments << "\n" << listing.output;
  }
  ASSERT_EQ(Tool("read " + Quote(image) + " PLAY " + Quote(back)).exitCode, 0);
  EXPECT_EQ(ReadBytes(back), Pattern(600));

  // A CVT file becomes a GEOS file on the image and comes back as the same CVT file.
  std::string cvtBytes = CvtFile(false, CvtBlock('a') + CvtBlock('b', 100).substr(0, 100));
  cvtBytes[28] = 3;  // the entry's block count: the info block and two blocks of data
  WriteBytes(dir.Path("doc.cvt"), cvtBytes);
  ASSERT_EQ(Tool("write " + Quote(image) + " " + Quote(dir.Path("doc.cvt"))).exitCode, 0);
  const RunResult listing = Tool("dir " + Quote(image));
  EXPECT_NE(listing.output.find("\"GeoPaint Doc\"     USR"), std::string::npos) << listing.output;
  const RunResult read = Tool("read " + Quote(image) + " \"GeoPaint Doc\" " + Quote(back));
  ASSERT_EQ(read.exitCode, 0) << read.output;
  std::string got = ReadBytes(back), want = cvtBytes;
  ClearCvtAddressAndCredit(got);
  ClearCvtAddressAndCredit(want);
  EXPECT_EQ(got, want);
  EXPECT_EQ(Tool("validate --check " + Quote(image)).output, "");
}

TEST_F(KelptoolMedia, ReadOnlyArchiveAndMissingFilesGiveTheirStatus) {
  const std::string tape = dir.Path("t.t64");
  WriteBytes(dir.Path("in.prg"), Pattern(300));
  ASSERT_EQ(Tool("new " + Quote(tape) + " TAPE").exitCode, 0);
  ASSERT_EQ(Tool("write " + Quote(tape) + " " + Quote(dir.Path("in.prg"))).exitCode, 0);
  const std::string before = ReadBytes(tape);

  const RunResult missing =
      Tool("read " + Quote(dir.Path("none.t64")) + " X " + Quote(dir.Path("o")));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("status 105"), std::string::npos) << missing.output;

  std::filesystem::permissions(dir.Root(), std::filesystem::perms::all);
  std::filesystem::permissions(
      tape, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  // Root may write a read-only file; run the tool as an ordinary user when we are root.
  const std::string asUser =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (!asUser.empty() && !HaveProgram("setpriv")) GTEST_SKIP() << "setpriv is not installed";
  const RunResult refused = RunCommand(asUser + Kelptool() + " delete " + Quote(tape) + " IN.PRG");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("status 101"), std::string::npos) << refused.output;
  EXPECT_EQ(ReadBytes(tape), before);
}

TEST_F(KelptoolMedia, ValidateRebuildsTheBamThatAFreshWriteGives) {
  const std::string image = dir.Path("v.d64");
  const std::string fresh = dir.Path("fresh.d64");
  const struct {
    const char* name;
    std::size_t size;
  } files[] = {{"A", 3000}, {"C", 700}, {"B", 20000}};
  for (const std::string& target : {image, fresh}) {
    ASSERT_EQ(Tool("new " + Quote(target) + " DISK,ID").exitCode, 0);
    for (const auto& f : files) {
      if (target == fresh && std::string(f.name) == "B") continue;  // B is deleted below
      WriteBytes(dir.Path(f.name), Pattern(f.size));
      ASSERT_EQ(Tool("write " + Quote(target) + " " + Quote(dir.Path(f.name))).exitCode, 0);
    }
  }
  std::string withB = ReadBytes(image);
  ASSERT_EQ(Tool("delete " + Quote(image) + " B").exitCode, 0);
  // The BAM still holds B's blocks, as after a scratch that never finished, and one block
  // of A is marked free.
  std::string broken = ReadBytes(image);
  std::copy_n(BlockAt(withB, 18, 0), 256, BlockAt(broken, 18, 0));
  BlockAt(broken, 18, 0)[4 * 17 + 1] |= 0x01;  // 17/0, A's first block
  WriteBytes(image, broken);

  const RunResult check = Tool("validate --check " + Quote(image));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(ReadBytes(image), broken);  // the check changes no byte
  const RunResult repair = Tool("validate " + Quote(image));
  EXPECT_EQ(repair.exitCode, 0) << repair.output;
  std::string repaired = ReadBytes(image);
  std::string expected = ReadBytes(fresh);
  EXPECT_EQ(repaired.substr(91392, 256), expected.substr(91392, 256));
  ASSERT_EQ(Tool("read " + Quote(image) + " A " + Quote(dir.Path("back"))).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("back")), Pattern(3000));
}

TEST_F(KelptoolMedia, CatalogueTakesAMediumsFilesAndMediumLines) {
  const std::string image = dir.Path("work.d64");
  const std::string list = dir.Path("files.lst");
  ASSERT_EQ(Tool("new " + Quote(image) + " WORK").exitCode, 0);
  WriteBytes(dir.Path("game"), Pattern(300));
  WriteBytes(dir.Path("data"), "x");
  const std::string write = "write " + Quote(image) + " ";
  ASSERT_EQ(Tool(write + Quote(dir.Path("game")) + " --name GAME").exitCode, 0);
  ASSERT_EQ(Tool(write + Quote(dir.Path("data")) + " --name DATA --type SEQ").exitCode, 0);

  const RunResult added = Tool("catalog add " + Quote(list) + " " + Quote(image));
  ASSERT_EQ(added.exitCode, 0) << added.output;
  EXPECT_EQ(ReadBytes(list),
            "DATA              SEQ     1  work.d64\r\n"
            "GAME              PRG     2  work.d64\r\n");
  const RunResult medium = Tool("catalog medium " + Quote(list) + " 'my disk' 'box 1' --sort 3");
  ASSERT_EQ(medium.exitCode, 0) << medium.output;
  EXPECT_EQ(ReadBytes(list),
            "MY DISK                   0  box 1\r\n"
            "DATA              SEQ     1  work.d64\r\n"
            "GAME              PRG     2  work.d64\r\n");
  // An empty listing adds nothing and leaves the catalogue as it was; so does a sort order
  // that does not exist.
  const std::string before = ReadBytes(list);
  for (const char* sort : {"0", "6", "x", "12"}) {
    EXPECT_EQ(Tool("catalog add " + Quote(list) + " " + Quote(image) + " --sort " + sort).exitCode, 2)
        << sort;
  }
  ASSERT_EQ(Tool("new " + Quote(dir.Path("empty.d64")) + " EMPTY").exitCode, 0);
  EXPECT_NE(Tool("catalog add " + Quote(list) + " " + Quote(dir.Path("empty.d64"))).exitCode, 0);
  EXPECT_EQ(ReadBytes(list), before);
}

}  // namespace
