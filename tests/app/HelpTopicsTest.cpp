// Every help context the program's texts name, and every context with a status-line hint,
// has a topic of its own in both help files (F1 would otherwise show the first topic).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tv/HelpFile.h"

namespace {

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Contexts named with "help N" anywhere, and the keys of the StatusMessage list.
std::set<int> NamedContexts(const std::string& rsrc) {
  std::set<int> contexts;
  const std::regex help(R"(\bhelp (\d+))");
  for (auto it = std::sregex_iterator(rsrc.begin(), rsrc.end(), help); it != std::sregex_iterator(); ++it)
    contexts.insert(std::stoi((*it)[1]));
  std::istringstream lines(rsrc);
  std::string line;
  bool inHints = false;
  while (std::getline(lines, line)) {
    if (line.rfind("strings StatusMessage", 0) == 0) inHints = true;
    else if (inHints && line == "end") inHints = false;
    else if (inHints) contexts.insert(std::stoi(line));
  }
  return contexts;
}

TEST(HelpTopics, EveryNamedContextHasATopicInBothLanguages) {
  for (const char* language : {"kelpton", "kelptond"}) {
    SCOPED_TRACE(language);
    const std::set<int> named =
        NamedContexts(Text(std::string(KELPTON_SOURCE_DIR "/data/") + language + ".rsrc"));
    ASSERT_GT(named.size(), 20u);
    auto help = tv::THelpFile::Open(std::string(KELPTON_BIN_DIR "/") + language + ".hlp");
    ASSERT_NE(help, nullptr);
    for (int context : named) {
      const tv::THelpTopic* topic = help->GetTopic(static_cast<std::uint16_t>(context));
      ASSERT_NE(topic, nullptr);
      EXPECT_EQ(topic->Context, context) << "no topic of its own for context " << context;
    }
  }
}

}  // namespace
