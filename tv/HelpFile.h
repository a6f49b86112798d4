// Help files: topics keyed by help context, each a title and lines of text in which
// "{shown text:N}" marks a cross-reference to the topic of context N. The compiled ".hlp"
// file is "KLHLP1\n", a 16-bit topic count, then per topic its context, title, line count
// and lines (16-bit lengths, UTF-8).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct THelpTopic {
  std::uint16_t Context = 0;
  std::string Title;
  std::vector<std::string> Lines;  // with the link markup
};

struct THelpData {
  std::vector<THelpTopic> Topics;
};

// A line as shown, and where its cross-references are (columns in characters).
struct THelpLink {
  int Line = 0;
  int Column = 0;
  int Length = 0;
  std::uint16_t Target = 0;
};

struct TShownLine {
  std::string Text;
  std::vector<THelpLink> Links;  // Line is left 0
};

TShownLine ParseHelpLine(const std::string& line);

std::string EncodeHelp(const THelpData& data);
std::optional<THelpData> DecodeHelp(const std::string& bytes);

class THelpFile {
 public:
  // nullptr when the file cannot be read or is damaged.
  static std::unique_ptr<THelpFile> Open(const std::string& path);
  explicit THelpFile(THelpData data) : data_(std::move(data)) {}
  // The topic for a context; the first topic when there is none for it; nullptr when empty.
  const THelpTopic* GetTopic(std::uint16_t context) const;

 private:
  THelpData data_;
};

}  // namespace tv
