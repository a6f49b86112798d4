#include "viewers/FileLines.h"

#include <algorithm>

#include "platform/HostFile.h"
#include "tv/Cells.h"
#include "viewers/CharMapping.h"

namespace view {

TFileLines::TFileLines(const TBlockBuf* chain, const tv::TStringList* strings, int mode,
                       bool skipLoadAddress)
    : CharMode(mode), strings_(strings) {
  // The chain's bytes in one piece: every position is found directly, whatever the counts of
  // the buffers, and a chain longer than the largest view is cut there.
  for (const TBlockBuf* b = chain; b != nullptr && bytes_.size() < kMaxFileSize;
       b = b->Next.get()) {
    const auto count = static_cast<std::size_t>(std::clamp<int>(b->Count, 0, 256));
    bytes_.append(reinterpret_cast<const char*>(b->Data.data()), count);
  }
  if (bytes_.size() > kMaxFileSize) bytes_.resize(kMaxFileSize);
  FileSize = static_cast<std::int32_t>(bytes_.size());
  if (skipLoadAddress) {
    StartPos = 2;
    if (chain != nullptr && chain->Count > 1) LoadAddress = Word(0);
  }
}

std::uint8_t TFileLines::ByteAt(std::int32_t pos) const {
  if (pos < 0 || pos >= FileSize) return 0;
  return static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(pos)]);
}

std::uint16_t TFileLines::Word(std::int32_t pos) const {
  return static_cast<std::uint16_t>(ByteAt(pos) | (ByteAt(pos + 1) << 8));
}

std::uint16_t TFileLines::AddressOf(std::int32_t pos) const {
  return static_cast<std::uint16_t>(LoadAddress + pos - StartPos);
}

std::string TFileLines::Text(std::uint16_t key) const {
  return strings_ != nullptr ? strings_->Get(key) : std::string();
}

void TFileLines::C64Columns(int& first, int& last) const {
  first = 0;
  last = 1 << 20;
}

void TFileLines::BuildIndex(std::vector<std::int32_t>& starts) {
  std::int32_t pos = StartPos;
  while (pos < FileSize) {
    starts.push_back(pos);
    const std::int32_t before = pos;
    FormatLine(pos);
    if (pos <= before) break;  // a line always moves on; never loop
  }
}

void TFileLines::EnsureIndex() {
  if (indexed_) return;
  indexed_ = true;
  BuildIndex(starts_);
}

int TFileLines::LineCount() {
  EnsureIndex();
  return static_cast<int>(starts_.size());
}

std::string TFileLines::Line(int index) {
  EnsureIndex();
  if (index < 0 || index >= static_cast<int>(starts_.size())) return {};
  std::int32_t pos = starts_[static_cast<std::size_t>(index)];
  std::string line = FormatLine(pos);
  widest_ = std::max(widest_, static_cast<int>(line.size()));
  return line;
}

std::string TFileLines::AsText() {
  const int saved = CharMode;
  CharMode = TextModeOf(saved);
  std::string out;
  const int count = LineCount();
  for (int i = 0; i < count; ++i) {
    for (char c : Line(i)) tv::AppendUtf8(out, tv::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    out += '\n';
  }
  CharMode = saved;
  return out;
}

int TFileLines::SaveAsText(const std::string& path) {
  return platform::WriteWholeFile(path, AsText());
}

}  // namespace view
