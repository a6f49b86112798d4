// The status line of the program: the keys of the current status definition and, after them,
// the hint for the current help context from the resource list "StatusMessage". The hints of
// the drive panel and the drive menu receive the detected drive type (1541, 1571, ...).
#pragma once

#include <memory>

#include "tv/Resource.h"
#include "tv/StatusLine.h"

namespace shell {

class THintStatusLine : public tv::TStatusLine {
 public:
  THintStatusLine(const tv::TRect& bounds, std::vector<tv::TStatusDef> defs,
                  std::unique_ptr<tv::TStringList> messages, std::uint16_t driveType);
  std::string Hint(std::uint16_t helpCtx) override;
  void Draw() override;
  // A text written over the line from column 11 while a long step runs (the units being
  // probed, say); an empty text gives the line back.
  void ShowWork(const std::string& text);

 private:
  std::string work_;
  std::unique_ptr<tv::TStringList> messages_;
  std::uint16_t driveType_;
};

// The two status definitions: for contexts 0 to 99 Alt-X, F1, Alt-F3, F6 and a hidden F10;
// from 100 up only F1. Labels are keys 1000 to 1003 of the "StatusLine" list.
std::unique_ptr<THintStatusLine> BuildStatusLine(const tv::TRect& bounds,
                                                 const tv::TResourceFile* resources,
                                                 std::uint16_t driveType);

}  // namespace shell
