// kelptool over tape archives and PC folders, end to end: files travel to and from
// cbmconvert unchanged, and failures end with the status codes of the media.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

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
  const RunResult refused = RunCommand(asUser + Kelptool() + " delete " + Quote(tape) + " in.prg");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("status 101"), std::string::npos) << refused.output;
  EXPECT_EQ(ReadBytes(tape), before);
}

}  // namespace
