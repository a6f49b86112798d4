// Images made by cc1541 list the same in kelptool, and images kelptool makes pass cc1541's
// validation.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <vector>

#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

struct Row {
  int blocks;
  std::string name;
  std::string type;
  bool operator==(const Row&) const = default;
};

struct Listing {
  std::string header;
  std::vector<Row> rows;
  int free = -1;
};

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Reads either tool's listing; cc1541 prints unshifted PETSCII letters in lower case.
Listing Parse(const std::string& text) {
  static const std::regex header(R"re(^0 .*"(.*)" (.....))re");
  static const std::regex row(R"re(^(\d+) +"(.*)" +(\*?)(\w\w\w)(<?))re");
  static const std::regex free(R"re(^(\d+) blocks free\.)re", std::regex::icase);
  Listing listing;
  std::istringstream in(text);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, header)) {
      listing.header = Upper(m[1].str() + " " + m[2].str());
    } else if (std::regex_search(line, m, row)) {
      listing.rows.push_back({std::stoi(m[1]), Upper(m[2]), Upper(m[3].str() + m[4].str() + m[5].str())});
    } else if (std::regex_search(line, m, free)) {
      listing.free = std::stoi(m[1]);
    }
  }
  return listing;
}

class Cc1541Test : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
  }
  std::string MakeFile(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + size) % 256);
    WriteBytes(dir.Path(name), bytes);
    return dir.Path(name);
  }
  TempDir dir;
};

TEST_P(Cc1541Test, ListingMatches) {
  const std::string image = dir.Path("t.d64");
  std::string cmd = std::string("cc1541 -q ") + GetParam() + " -n \"test disk\" -i \"ab 2a\"";
  const std::pair<const char*, std::size_t> files[] = {
      {"one", 1}, {"full block", 254}, {"two blocks", 255},
      {"big 0123456789", 300 * 254}, {"middle", 4000}};
  for (auto [name, size] : files) cmd += " -f " + Quote(name) + " -w " + Quote(MakeFile(name, size));
  cmd += " -T SEQ -P -f locked -w " + MakeFile("l", 10);
  cmd += " -T USR -O -f open -w " + MakeFile("o", 600);
  RunResult made = RunCommand(cmd + " " + image);
  ASSERT_EQ(made.exitCode, 0) << cmd << "\n" << made.output;

  RunResult ours = RunCommand(Kelptool() + " dir " + image);
  ASSERT_EQ(ours.exitCode, 0) << ours.output;
  RunResult theirs = RunCommand(std::string("cc1541 ") + GetParam() + " " + image);
  Listing a = Parse(ours.output);
  Listing b = Parse(theirs.output);
  EXPECT_EQ(a.header, "TEST DISK        AB 2A");
  EXPECT_EQ(a.header, b.header);
  EXPECT_EQ(a.free, b.free);
  ASSERT_EQ(a.rows.size(), 7u) << ours.output;
  EXPECT_EQ(a.rows, b.rows) << ours.output << "\n---\n" << theirs.output;
  EXPECT_EQ(a.rows[5], (Row{1, "LOCKED", "SEQ<"}));
  EXPECT_EQ(a.rows[6], (Row{3, "OPEN", "*USR"}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, Cc1541Test, ::testing::Values("", "-4", "-5"));

TEST_F(Cc1541Test, NewImagePassesValidationAndTakesFiles) {
  // cc1541 4.0 refuses every 40-track image in its validation (its own as well), so the
  // 40-track images are checked by adding a file in the matching layout instead.
  struct Case {
    const char* options;
    const char* cc1541Options;
    int free;
  };
  for (Case c : {Case{"", "-V", 664}, Case{" --tracks 40", "-4", 749},
                 Case{" --tracks 40 --ext dolphin", "-5", 749}}) {
    const std::string image = dir.Path("new.d64");
    RunResult made = RunCommand(Kelptool() + " new " + image + " 'FRESH,ID'" + c.options);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    Listing fresh = Parse(RunCommand(Kelptool() + " dir " + image).output);
    EXPECT_EQ(fresh.free, c.free) << c.options;
    EXPECT_TRUE(fresh.rows.empty());
    EXPECT_EQ(fresh.header, "FRESH            ID 2A");

    RunResult added = RunCommand(std::string("cc1541 -q ") + c.cc1541Options + " -f added -w " +
                                 MakeFile("a", 1000) + " " + image);
    ASSERT_EQ(added.exitCode, 0) << c.options << ": " << added.output;
    Listing after = Parse(RunCommand(Kelptool() + " dir " + image).output);
    ASSERT_EQ(after.rows.size(), 1u);
    EXPECT_EQ(after.rows[0], (Row{4, "ADDED", "PRG"}));
    EXPECT_EQ(after.free, c.free - 4) << c.options;
    EXPECT_EQ(after.free,
              Parse(RunCommand(std::string("cc1541 ") + c.cc1541Options + " " + image).output).free);
  }
}

TEST_F(Cc1541Test, RenamedDiskStillValid) {
  const std::string image = dir.Path("r.d64");
  ASSERT_EQ(RunCommand(Kelptool() + " new " + image + " OLD,XY").exitCode, 0);
  ASSERT_EQ(RunCommand(Kelptool() + " rename-disk " + image + " renamed").exitCode, 0);
  EXPECT_EQ(Parse(RunCommand(Kelptool() + " dir " + image).output).header, "RENAMED          XY 2A");
  EXPECT_EQ(RunCommand("cc1541 -q -V " + image).exitCode, 0);
}

TEST_F(Cc1541Test, BadInputEndsWithAMessage) {
  struct Case {
    const char* what;
    std::size_t size;
  };
  for (Case c : {Case{"truncated", 100000}, Case{"oversized", 200000}, Case{"empty", 0}}) {
    std::string bytes = EmptyImageBytes();
    bytes.resize(c.size, '\0');
    WriteBytes(dir.Path("bad.d64"), bytes);
    RunResult r = RunCommand(Kelptool() + " dir " + dir.Path("bad.d64"));
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.output.find("not the size of a D64 image"), std::string::npos) << c.what;
  }
  RunResult missing = RunCommand(Kelptool() + " dir " + dir.Path("missing.d64"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("status 105"), std::string::npos);
  EXPECT_EQ(RunCommand(Kelptool() + " frobnicate").exitCode, 2);
  EXPECT_EQ(RunCommand(Kelptool() + " new x.d64 NAME --tracks 41").exitCode, 2);
  RunResult help = RunCommand(Kelptool() + " --help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command : {"dir", "new", "rename-disk"}) {
    EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

}  // namespace
