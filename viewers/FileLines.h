// TFileLines: a file's bytes and one way of listing them as lines, the part of every view
// that does not draw: the file data taken from a block chain, `ByteAt`, the addresses, the
// line index and `FormatLine`. The views (hex, text, BASIC, disassembly) derive from it; the
// viewer window draws their lines, and `SaveAsText` and `kelptool view` write them.
//
// A line is a string of one byte per screen column. Under a C64 mapping the bytes of the
// line's C64 part (C64Columns) are screen codes, drawn in the glyphs of the mapping's set;
// every other byte is a code page 437 character.
//
// Lines are found once, when the index is built, so showing any line of a long file costs
// only the formatting of that line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/BlockBuf.h"
#include "tv/Resource.h"

namespace view {

class TFileLines {
 public:
  // The largest file a view shows: 1,023 full blocks.
  static constexpr std::int32_t kMaxFileSize = 1023 * 254;

  // `strings` ("FileView": keyword and mnemonic texts) may be null for views without texts;
  // it must outlive the view.
  TFileLines(const TBlockBuf* chain, const tv::TStringList* strings, int mode,
             bool skipLoadAddress);
  virtual ~TFileLines() = default;
  TFileLines(const TFileLines&) = delete;
  TFileLines& operator=(const TFileLines&) = delete;

  int CharMode;
  std::int32_t StartPos = 0;
  std::int32_t FileSize = 0;
  std::uint16_t LoadAddress = 0;

  // The byte at a position; 0 outside the file.
  std::uint8_t ByteAt(std::int32_t pos) const;
  std::uint16_t Word(std::int32_t pos) const;
  // The C64 address of a position.
  std::uint16_t AddressOf(std::int32_t pos) const;
  // The text of a key of "FileView" (empty without it).
  std::string Text(std::uint16_t key) const;

  // Builds the line that starts at `pos` and moves `pos` past it.
  virtual std::string FormatLine(std::int32_t& pos) const = 0;
  // Columns [first, last) of a line that are C64 text; the whole line by default.
  virtual void C64Columns(int& first, int& last) const;
  // The width the horizontal scroll range starts with.
  virtual int Columns() const = 0;

  int LineCount();
  std::string Line(int index);
  // The longest line seen so far.
  int Widest() const { return widest_; }

  // The whole view in PC characters (C64 mappings switched to their text forms), one line
  // break after each line, as UTF-8.
  virtual std::string AsText();
  // Writes AsText to a PC file; returns the DOS error code, 0 on success.
  int SaveAsText(const std::string& path);

 protected:
  // Fills `starts` with the position of every line; by default the positions FormatLine
  // reaches from StartPos to the end of the file.
  virtual void BuildIndex(std::vector<std::int32_t>& starts);

 private:
  void EnsureIndex();
  std::string bytes_;  // the file, at most kMaxFileSize bytes
  const tv::TStringList* strings_;
  std::vector<std::int32_t> starts_;
  bool indexed_ = false;
  int widest_ = 0;
};

}  // namespace view
