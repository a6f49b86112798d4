// The corpus of real-world media beside the repository (disks, tapes, containers and a CVT
// that neither this program nor cc1541 made; SOURCES.md says where each comes from). Tests
// that need it skip when it is not there.
#pragma once

#include <filesystem>
#include <string>

inline std::string CorpusPath(const std::string& relative) {
  return std::string(KELPTON_SHARED_DIR) + "/testdata/realworld-media/" + relative;
}

inline bool HaveCorpus() { return std::filesystem::exists(CorpusPath("SOURCES.md")); }

#define SKIP_WITHOUT_CORPUS() \
  if (!HaveCorpus()) GTEST_SKIP() << "the real-world media are not at " << CorpusPath("")
