// Undelete on disks we did not make: GEOS files (VLIR applications and documents) scratched
// and restored give back the image byte for byte, and what the disks' own scratched entries
// come back as matches cc1541's restore of files with valid chains.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Corpus.h"
#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

class UndeleteRealDisks : public ::testing::Test {
 protected:
  // Prefixes the tool's path, so each call takes its arguments as they would follow the tool on a
  // command line.
  RunResult Tool(const std::string& arguments) { return RunCommand(Kelptool() + " " + arguments); }
  // Tests change only this copy in the temp folder; the corpus image itself is never written.
  std::string Copy(const std::string& name) {
    const std::string path = temp.Path(name);
    std::filesystem::copy_file(CorpusPath("d64/" + name), path);
    return path;
  }
  TempDir temp;
};

TEST_F(UndeleteRealDisks, GeosFilesComeBackByteForByte) {
  SKIP_WITHOUT_CORPUS();
  const std::string disk = Copy("geos64-apps.d64");
  const std::string original = ReadBytes(disk);
  for (const char* name : {"GEOWRITE", "California"}) {
    ASSERT_EQ(Tool("delete " + disk + " " + name).exitCode, 0) << name;
  }
  // Without this check, the final comparison would also pass if the deletes had changed nothing.
  ASSERT_NE(ReadBytes(disk), original);
  const RunResult listed = Tool("undelete " + disk);
  // Listing without a name shows each scratched entry's block count and name, with the type marked
  // as guessed.
  EXPECT_EQ(listed.output, "141   \"GEOWRITE\" USR (guessed)\n26    \"California\" USR (guessed)\n");
  for (const char* name : {"GEOWRITE", "California"}) {
    const RunResult r = Tool("undelete " + disk + " " + name);
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  // The whole image must match, so every directory entry, BAM byte and block comes back as it was.
  EXPECT_TRUE(ReadBytes(disk) == original);
}

TEST_F(UndeleteRealDisks, ScratchedFilesReadAsCc1541RestoresThem) {
  SKIP_WITHOUT_CORPUS();
  if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  const std::string ours = Copy("magic-bytes-demo-1989.d64");
  const std::string theirs = temp.Path("theirs.d64");
  // Both tools start from the same unmodified disk, so any difference in the files comes from the
  // two restores.
  std::filesystem::copy_file(ours, theirs);
  ASSERT_EQ(Tool("undelete " + ours + " '*' --all").exitCode, 0);
  ASSERT_EQ(RunCommand("cc1541 -q -R 1 " + Quote(theirs)).exitCode, 0);
  // Each result is extracted into its own folder, a/ and b/, and the files are then paired by
  // name.
  ASSERT_EQ(Tool("read " + ours + " '*' " + temp.Path("a/")).exitCode, 0);
  ASSERT_EQ(Tool("read " + theirs + " '*' " + temp.Path("b/")).exitCode, 0);
  std::size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(temp.Path("a"))) {
    const std::string name = f.path().filename().string();
    EXPECT_TRUE(ReadBytes(f.path().string()) == ReadBytes(temp.Path("b/" + name))) << name;
    ++files;
  }
  // The count stops an empty or short folder a/ from letting the loop pass unnoticed.
  EXPECT_EQ(files, 8u);
}

}  // namespace
