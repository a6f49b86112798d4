// The BASIC lister against what the C64's LIST prints, and the recognition of programs.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "support/Corpus.h"
#include "platform/HostFile.h"
#include "viewers/BasicLines.h"

namespace {

using view::TBasicLines;

// The keywords of tokens 0x80 to 0xCB as the C64 lists them (its up-arrow typed as ^).
const char* const kV2Keywords[] = {
    "END", "FOR", "NEXT", "DATA", "INPUT#", "INPUT", "DIM", "READ", "LET", "GOTO", "RUN", "IF",
    "RESTORE", "GOSUB", "RETURN", "REM", "STOP", "ON", "WAIT", "LOAD", "SAVE", "VERIFY", "DEF",
    "POKE", "PRINT#", "PRINT", "CONT", "LIST", "CLR", "CMD", "SYS", "OPEN", "CLOSE", "GET", "NEW",
    "TAB(", "TO", "FN", "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/", "^", "AND", "OR", ">",
    "=", "<", "SGN", "INT", "ABS", "USR", "FRE", "POS", "SQR", "RND", "LOG", "EXP", "COS", "SIN",
    "TAN", "ATN", "PEEK", "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$", "GO"};

std::vector<std::string> List(const std::string& file, int mode = 4) {
  auto data = DataListFromBytes(file);
  TBasicLines basic(data.get(), FileViewTexts(), mode);
  std::vector<std::string> out;
  std::string text = basic.AsText();
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

TEST(BasicLister, EveryKeywordToken) {
  ASSERT_NE(FileViewTexts(), nullptr);
  std::string tokens;
  std::string expected = "10 ";
  for (int t = 0x80; t <= 0xCB; ++t) {
    tokens += static_cast<char>(t);
    tokens += ':';
    expected += std::string(kV2Keywords[t - 0x80]) + ":";
  }
  EXPECT_EQ(List(BasicProgram({{10, tokens}})), std::vector<std::string>{expected});
}

TEST(BasicLister, StringsWithControlCodesNumbersAndEmptyLines) {
  const auto file = BasicProgram({
      {10, Bytes({0x99, '"', 147, 28, 17, 'H', 'I', 14, 0xC1, '"', ';'})},
      {20, ""},
      {63999, Bytes({0x89, '1', '0', ' ', 0xFF, 0xCC})},
      {100, Bytes({0x8F, ' ', 0x99, 0x64, 0x01})},
  });
  EXPECT_EQ(List(file), (std::vector<std::string>{
                            "10 PRINT\"<CLR><RED><DOWN>HIa\";",
                            "20 ",
                            "63999 GOTO10 ~[$CC]",
                            "100 REM PRINTHIRES",
                        }));
  // In the lower-case set's text form the names and keywords are small letters.
  EXPECT_EQ(List(file, 5)[0], "10 print\"<clr><red><down>hiA\";");
}

TEST(BasicLister, ControlNamesShowInC64Glyphs) {
  auto data = DataListFromBytes(BasicProgram({{1, Bytes({'"', 147, '"'})}}));
  TBasicLines basic(data.get(), FileViewTexts(), 2);
  // "<CLR>" as screen codes: < C L R >.
  EXPECT_EQ(basic.Line(0), "1 " + Bytes({34, 60, 3, 12, 18, 62, 34}));
}

TEST(BasicLister, BrokenLinksEndTheListing) {
  std::string backwards = BasicProgram({{10, "A"}, {20, "B"}, {30, "C"}});
  backwards[14] = 0x07;  // line 30's link points back to line 20
  backwards[15] = 0x08;
  EXPECT_EQ(List(backwards), (std::vector<std::string>{"10 A", "20 B", "30 C"}));
  backwards[14] = 0x01;  // a link to the load address ends the program before its line
  EXPECT_EQ(List(backwards), (std::vector<std::string>{"10 A", "20 B"}));

  std::string pastEnd = BasicProgram({{10, "A"}, {20, "B"}});
  pastEnd[8] = 0x00;
  pastEnd[9] = 0x40;  // far beyond the file
  EXPECT_EQ(List(pastEnd), (std::vector<std::string>{"10 A", "20 B"}));

  // Garbage behind the closing link is not listed.
  EXPECT_EQ(List(BasicProgram({{10, "A"}}) + "\x11\x08\x0a\x00GARBAGE"),
            std::vector<std::string>{"10 A"});
  EXPECT_TRUE(List(Bytes({0x01, 0x08})).empty());
  EXPECT_TRUE(List("").empty());
}

struct Recognition {
  const char* name;
  std::string file;
  bool basic;
  std::uint16_t code;
  int mapping;
};

TEST(BasicRecognition, Cases) {
  std::string wrongLoad = BasicProgram({{10, "A"}});
  wrongLoad[1] = 0x09;
  std::string badLink = BasicProgram({{10, "A"}, {20, "B"}});
  badLink[8] = 0x00;
  badLink[9] = 0x40;
  const Recognition cases[] = {
      {"plain V2", BasicProgram({{10, Bytes({0x99, '"', 'A', '"'})}}), true, 16, 2},
      {"numbers 10, 20, 20", BasicProgram({{10, "A"}, {20, "B"}, {20, "C"}}), true, 16, 2},
      {"lower case in a string", BasicProgram({{10, Bytes({'"', 0xC1, '"'})}}), true, 16, 3},
      {"shifted letters outside strings are keywords", BasicProgram({{10, Bytes({0xC1})}}),
       true, 16, 2},
      {"Simons' BASIC", BasicProgram({{10, Bytes({0x64, 0x01})}}), true, 17, 2},
      {"0x64 in a string is a letter", BasicProgram({{10, Bytes({'"', 0x64, '"'})}}), true, 16, 2},
      {"numbers 10, 20, 15", BasicProgram({{10, "A"}, {20, "B"}, {15, "C"}}), false, 0, 0},
      {"first link 0", Bytes({0x01, 0x08, 0, 0}), false, 0, 0},
      {"not at $0801", wrongLoad, false, 0, 0},
      {"link past the end", badLink, false, 0, 0},
      {"empty file", "", false, 0, 0},
  };
  for (const Recognition& c : cases) {
    auto data = DataListFromBytes(c.file);
    view::TFileTypeInfo info;
    ASSERT_EQ(view::RecogniseBasic(data.get(), info), c.basic) << c.name;
    if (!c.basic) continue;
    EXPECT_EQ(info.Code, c.code) << c.name;
    EXPECT_EQ(info.Mapping, c.mapping) << c.name;
    EXPECT_EQ(info.Name, c.code == 17 ? "simons basic" : "CBM basic V2") << c.name;
  }
}

TEST(BasicLister, RealProgramsListToTheirLastLine) {
  struct Program {
    const char* file;
    const char* first;
  };
  const Program programs[] = {
      {"life.prg", "10 dim cg(24,39):dim po(999)"},
      {"readdisk.prg", "150 PRINT"},
  };
  for (const Program& p : programs) {
    SKIP_WITHOUT_CORPUS();
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(CorpusPath(std::string("basic/") + p.file), bytes), 0);
    auto data = DataListFromBytes(bytes);
    view::TFileTypeInfo info;
    ASSERT_TRUE(view::RecogniseBasic(data.get(), info)) << p.file;
    TBasicLines basic(data.get(), FileViewTexts(), info.Mapping);
    ASSERT_GT(basic.LineCount(), 10) << p.file;
    EXPECT_EQ(List(bytes, info.Mapping + 2)[0], p.first);
  }
}

}  // namespace
