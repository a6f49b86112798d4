// What the view tests share: a file as a block chain, the program's "FileView" texts, and a
// BASIC program built from its lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/BlockList.h"
#include "tv/Resource.h"
#include "viewers/FileLines.h"

inline const tv::TStringList* FileViewTexts() {
  static std::unique_ptr<tv::TResourceFile> res =
      tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR) + "/kelpton.res");
  static std::unique_ptr<tv::TStringList> list = res ? res->GetStrings("FileView") : nullptr;
  return list.get();
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

inline std::vector<std::string> AllLines(view::TFileLines& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.LineCount(); ++i) out.push_back(lines.Line(i));
  return out;
}

struct BasicLine {
  int number;
  std::string tokens;
};

// A program loading at $0801 with correct links and the closing link 0.
inline std::string BasicProgram(const std::vector<BasicLine>& lines) {
  std::string file = Bytes({0x01, 0x08});
  int address = 0x0801;
  for (const BasicLine& l : lines) {
    address += 4 + static_cast<int>(l.tokens.size()) + 1;
    file += Bytes({address & 0xFF, address >> 8, l.number & 0xFF, l.number >> 8});
    file += l.tokens;
    file.push_back('\0');
  }
  return file + Bytes({0, 0});
}
