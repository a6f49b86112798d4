// kelptool takes file names as patterns, as a drive does, and lists media as JSON: on an
// image cc1541 made, on a tape archive, on a PC folder, and on a real 144-file disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "support/Images.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

std::string Bytes(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed) * 7) % 251);
  }
  return bytes;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(folder)) {
    names.push_back(f.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The facts of a text listing, one line each, in the form the JSON check below prints.
std::string ListingFacts(const std::string& text) {
  static const std::regex header(R"re(^0 "(.*?) *" (..) (..)$)re");
  static const std::regex row(R"re(^(\d+) +"(.*)" +(\*?)(\w\w\w)(<?)$)re");
  static const std::regex free(R"re(^(\d+) BLOCKS FREE\.$)re");
  std::istringstream in(text);
  std::string line, out;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, header)) {
      out += "disk|" + m[1].str() + "|" + m[2].str() + "|" + m[3].str() + "\n";
    } else if (std::regex_match(line, m, row)) {
      out += m[1].str() + "|" + m[2].str() + "|" + m[3].str() + m[4].str() + m[5].str() + "\n";
    } else if (std::regex_match(line, m, free)) {
      out += "free|" + m[1].str() + "\n";
    } else {
      out += "unparsed|" + line + "\n";
    }
  }
  return out;
}

// Reads the `dir --json` documents named on its command line with Python's json module and
// prints the same facts, each document after a line "=="; it also checks that every key is
// there and that the hex bytes spell the shown names.
const char* kJsonFacts = R"py(
import json, sys
def facts(d):
  keys = {"medium", "path", "name", "name_hex", "id", "dos_type", "id_field", "blocks_free",
          "entries"}
  assert set(d) == keys, sorted(d)
  if d["medium"] in ("image", "drive"):
    assert shown(d["name_hex"]) == d["name"]
    assert d["id_field"] == d["id"] + " " + d["dos_type"], d["id_field"]
    print("disk|%s|%s|%s" % (d["name"], d["id"], d["dos_type"]))
  for e in d["entries"]:
    assert set(e) == {"name", "name_hex", "type", "flags", "blocks", "track", "sector"}, e
    assert shown(e["name_hex"]) == e["name"], e
    assert isinstance(e["track"], int) == (d["medium"] in ("image", "drive")), e
    f = e["flags"]
    print("%d|%s|%s%s%s" % (e["blocks"], e["name"], "*" if f["unclosed"] else "", e["type"],
                            "<" if f["locked"] else ""))
  print("free|%d" % d["blocks_free"])
def shown(hexed):
  return "".join(chr(b) if 0x20 <= b <= 0x7e else "{$%02x}" % b for b in bytes.fromhex(hexed))
for path in sys.argv[1:]:
  print("==")
  with open(path) as f:
    facts(json.load(f))
)py";

class KelptoolPatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("cc1541")) GTEST_SKIP() << "cc1541 is not installed";
    image = dir.Path("p.d64");
    // "AB" 0xA0 "CD" has a shifted space inside its name, as on disks that hide a ",8,1".
    const std::pair<const char*, const char*> files[] = {
        {"game one", ""}, {"game two", ""}, {"games", ""}, {"star*", ""}, {"stars", ""},
        {"what?", ""}, {"ab#a0cd", ""}, {"notes", "-T SEQ -P "}, {"open", "-T USR -O "}};
    std::string cmd = "cc1541 -q -n 'pattern disk' -i 'pt 2a'";
    int seed = 0;
    for (auto [name, options] : files) {
      const std::string input = dir.Path("in" + std::to_string(++seed));
      WriteBytes(input, Bytes(static_cast<std::size_t>(seed) * 300, seed));
      cmd += std::string(" ") + options + "-f " + Quote(name) + " -w " + input;
    }
    const RunResult made = RunCommand(cmd + " " + image);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  RunResult Tool(const std::string& arguments) { return RunCommand(Kelptool() + " " + arguments); }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    std::istringstream in(Tool("dir " + image).output);
    static const std::regex row(R"re(^\d+ +"(.*)" +\*?\w\w\w)re");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, m, row)) names.push_back(m[1]);
    }
    return names;
  }
  // The facts of each medium's `dir --json`, in one run of Python.
  std::vector<std::string> JsonFacts(const std::vector<std::string>& media) {
    WriteBytes(dir.Path("facts.py"), kJsonFacts);
    std::string files;
    for (std::size_t i = 0; i < media.size(); ++i) {
      const std::string json = dir.Path("listing" + std::to_string(i) + ".json");
      EXPECT_EQ(RunCommand(Kelptool() + " dir --json " + Quote(media[i]) + " > " + json).exitCode, 0);
      files += " " + json;
    }
    const RunResult r = RunCommand("python3 " + dir.Path("facts.py") + files);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> facts;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
      if (line == "==") facts.emplace_back();
      else if (!facts.empty()) facts.back() += line + "\n";
    }
    EXPECT_EQ(facts.size(), media.size()) << r.output;
    facts.resize(media.size());
    return facts;
  }
  TempDir dir;
  std::string image;
};

TEST_F(KelptoolPatterns, JsonHoldsWhatTheListingShows) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  const RunResult text = Tool("dir " + image);
  ASSERT_EQ(text.exitCode, 0);
  const std::string facts = ListingFacts(text.output);
  EXPECT_EQ(facts.find("unparsed"), std::string::npos) << text.output;
  EXPECT_NE(facts.find("10|NOTES|SEQ<"), std::string::npos) << facts;
  EXPECT_NE(facts.find("|OPEN|*USR"), std::string::npos) << facts;
  // A tape archive and a PC folder too: the same keys, their entries as listed.
  const std::string tape = dir.Path("t.t64");
  ASSERT_EQ(Tool("new " + tape + " TAPE").exitCode, 0);
  ASSERT_EQ(Tool("copy " + image + " 'GAME*' " + tape).exitCode, 0);
  const std::string folder = dir.Path("pc/");
  ASSERT_EQ(Tool("read " + image + " 'GAME*' " + folder).exitCode, 0);
  const std::vector<std::string> json = JsonFacts({image, tape, folder});
  EXPECT_EQ(json[0], facts);
  EXPECT_NE(json[1].find("|GAME ONE|PRG\n"), std::string::npos) << json[1];
  EXPECT_NE(json[1].find("|GAMES|PRG\n"), std::string::npos) << json[1];
  EXPECT_NE(json[2].find("|GAMES.PRG|DOS\n"), std::string::npos) << json[2];
}

TEST_F(KelptoolPatterns, ReadIntoAFolderWritesWhatSingleReadsGive) {
  const RunResult all = Tool("read " + image + " '*' " + dir.Path("all/"));
  ASSERT_EQ(all.exitCode, 0) << all.output;
  const std::vector<std::string> names = Listed();
  ASSERT_EQ(names.size(), 9u);
  ASSERT_EQ(FilesIn(dir.Path("all")).size(), names.size()) << all.output;
  // Each file as one exact read gives it, under the name the run printed for it.
  std::istringstream written(all.output);
  for (const std::string& name : names) {
    std::string file;
    ASSERT_TRUE(std::getline(written, file)) << name;
    const RunResult one = Tool("read --exact " + image + " " + Quote(name) + " " + dir.Path("one"));
    ASSERT_EQ(one.exitCode, 0) << name << ": " << one.output;
    EXPECT_EQ(ReadBytes(dir.Path("all/" + file)), ReadBytes(dir.Path("one"))) << name;
  }
  // A second run never overwrites: the names go on with numbers, unless --force is given.
  const RunResult again = Tool("read " + image + " 'GAMES' " + dir.Path("all"));
  EXPECT_EQ(again.output, "GAMES.000\n");
  WriteBytes(dir.Path("all/GAMES.PRG"), "stale");
  const RunResult forced = Tool("read " + image + " 'GAMES' " + dir.Path("all") + " --force");
  EXPECT_EQ(forced.output, "GAMES.PRG\n");
  EXPECT_EQ(ReadBytes(dir.Path("all/GAMES.PRG")), ReadBytes(dir.Path("all/GAMES.000")));
}

TEST_F(KelptoolPatterns, CommandsTakePatternsAsADriveDoes) {
  struct Step {
    std::string arguments;
    int exitCode;
    std::vector<std::string> listedAfter;  // empty: unchanged
  };
  const std::vector<std::string> before = Listed();
  auto without = [&](std::set<std::string> gone) {
    std::vector<std::string> left;
    for (const std::string& n : before) {
      if (!gone.count(n)) left.push_back(n);
    }
    return left;
  };
  const Step steps[] = {
      {"read " + image + " 'GAM?' " + dir.Path("x"), 1, {}},           // no name of four
      {"read " + image + " 'GAME T*' " + dir.Path("x"), 0, {}},
      {"read " + image + " 'GAME ONE*' " + dir.Path("x") + " --exact", 1, {}},
      {"delete " + image + " 'GAME*'", 2, {}},                         // three match: --all
      {"type " + image + " 'GAME*' SEQ", 2, {}},
      {"delete " + image + " 'STAR*' --exact", 0, without({"STAR*"})},  // not STARS
      {"delete " + image + " 'GAME*' --all", 0, without({"STAR*", "GAME ONE", "GAME TWO", "GAMES"})},
      {"delete " + image + " 'WHAT?' --exact --all", 0,
       without({"STAR*", "GAME ONE", "GAME TWO", "GAMES", "WHAT?"})},
  };
  for (const Step& s : steps) {
    const RunResult r = Tool(s.arguments);
    EXPECT_EQ(r.exitCode, s.exitCode) << s.arguments << "\n" << r.output;
    EXPECT_EQ(Listed(), s.listedAfter.empty() ? before : s.listedAfter) << s.arguments;
  }
  EXPECT_EQ(ReadBytes(dir.Path("x")), Bytes(600, 2));  // "GAME T*" found GAME TWO
  // The shifted space inside "AB" 0xA0 "CD" ends the name for a pattern, as on a drive.
  ASSERT_EQ(Tool("read " + image + " AB " + dir.Path("ab")).exitCode, 0);
  EXPECT_EQ(ReadBytes(dir.Path("ab")), Bytes(7 * 300, 7));
  EXPECT_EQ(Tool("read " + image + " 'AB?CD' " + dir.Path("ab")).exitCode, 1);
  // type changes every match with --all; rename takes the first match.
  ASSERT_EQ(Tool("type " + image + " '" + std::string(5, '?') + "' USR --all").exitCode, 0);  // STARS, NOTES
  ASSERT_EQ(Tool("rename " + image + " 'N*' MEMO").exitCode, 0);
  const std::string facts = ListingFacts(Tool("dir " + image).output);
  EXPECT_EQ(facts, "disk|PATTERN DISK|PT|2A\n6|STARS|USR\n9|AB|PRG\n10|MEMO|USR<\n11|OPEN|*USR\n"
                   "free|628\n");
}

// A real disk of 144 files comes off in one run, each as a single read gives it.
TEST(KelptoolReadAll, RealDiskOf144Files) {
  const std::string disk =
      std::string(KELPTON_SHARED_DIR) + "/testdata/realworld-media/d64/lorenz-2.15-disk1.d64";
  if (!std::filesystem::exists(disk)) GTEST_SKIP() << "not present: " << disk;
  TempDir dir;
  const RunResult all = RunCommand(Kelptool() + " read " + disk + " '*' " + dir.Path("out/"));
  ASSERT_EQ(all.exitCode, 0) << all.output;
  EXPECT_EQ(FilesIn(dir.Path("out")).size(), 144u);
  for (const char* name : {" START", "LDAB", "BEQR"}) {
    const RunResult one =
        RunCommand(Kelptool() + " read " + disk + " " + Quote(name) + " " + dir.Path("one"));
    ASSERT_EQ(one.exitCode, 0) << name << one.output;
    const RunResult named =
        RunCommand(Kelptool() + " read " + disk + " " + Quote(name) + " " + dir.Path("named/"));
    ASSERT_EQ(named.exitCode, 0) << name << named.output;
    const std::string file = named.output.substr(0, named.output.find('\n'));
    EXPECT_EQ(ReadBytes(dir.Path("out/" + file)), ReadBytes(dir.Path("one"))) << name;
  }
}

}  // namespace
