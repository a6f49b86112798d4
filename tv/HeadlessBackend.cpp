// The in-memory terminal used by the tests.
#include "tv/HeadlessBackend.h"

#include "tv/Commands.h"
#include "tv/Keys.h"

namespace tv {

HeadlessBackend::HeadlessBackend(TPoint size)
    : size_(size), cells_(static_cast<std::size_t>(size.X * size.Y)) {}

void HeadlessBackend::PushKey(std::uint16_t keyCode, std::uint8_t shift) {
  char32_t text = 0;
  auto ch = static_cast<char>(keyCode & 0xFF);
  if (ch >= 32 && ch < 127) text = static_cast<char32_t>(ch);
  script_.push_back(TEvent::Key(keyCode, shift, text));
}

void HeadlessBackend::PushText(const std::string& utf8) {
  for (char32_t c : FromUtf8(utf8)) {
    std::uint16_t code = c < 128 ? KeyCodeOf(static_cast<char>(c)) : 0;
    script_.push_back(TEvent::Key(code, 0, c));
  }
}

void HeadlessBackend::PushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons,
                                bool doubleClick) {
  TEvent e;
  e.What = what;
  e.Mouse.Where = where;
  e.Mouse.Buttons = what == evMouseUp ? 0 : buttons;
  e.Mouse.DoubleClick = doubleClick;
  script_.push_back(e);
}

void HeadlessBackend::PushClick(TPoint where, std::uint8_t buttons, bool doubleClick) {
  PushMouse(evMouseDown, where, buttons, doubleClick);
  PushMouse(evMouseUp, where, 0);
}

void HeadlessBackend::PushResize(TPoint size) {
  TEvent e;
  e.What = evScreenResized;
  e.Mouse.Where = size;
  script_.push_back(e);
}

namespace {
constexpr std::uint16_t kPause = 0xFFFF;
}

void HeadlessBackend::PushPause() {
  TEvent e;
  e.What = kPause;
  script_.push_back(e);
}

bool HeadlessBackend::Exhausted() const {
  for (const TEvent& e : script_)
    if (e.What != kPause) return false;
  return true;
}

void HeadlessBackend::WriteCells(int x, int y, const TCell* cells, int count) {
  if (frozen_) return;
  for (int i = 0; i < count; ++i) {
    if (x + i < 0 || x + i >= size_.X || y < 0 || y >= size_.Y) continue;
    cells_[static_cast<std::size_t>(y * size_.X + x + i)] = cells[i];
    ++CellsWritten;
  }
}

void HeadlessBackend::SetCursor(TPoint where, bool visible, bool) {
  CursorPos = where;
  CursorVisible = visible;
}

bool HeadlessBackend::GetEvent(TEvent& event, int timeoutMs) {
  while (!script_.empty() && script_.front().What == kPause) {
    if (timeoutMs == 0) return false;  // not typed yet
    script_.pop_front();
  }
  if (script_.empty()) {
    if (FreezeAtEnd && timeoutMs != 0) frozen_ = true;
    return false;
  }
  event = script_.front();
  script_.pop_front();
  if (event.What == evScreenResized) {
    size_ = event.Mouse.Where;
    cells_.assign(static_cast<std::size_t>(size_.X * size_.Y), TCell{});
  }
  return true;
}

std::string HeadlessBackend::Text(int x, int y, int width) const {
  std::string out;
  for (int i = x; i < x + width && i < size_.X; ++i) AppendUtf8(out, CharAt(i, y));
  return out;
}

std::string HeadlessBackend::Line(int y) const { return Text(0, y, size_.X); }

TAttr HeadlessBackend::AttrAt(int x, int y) const {
  if (x < 0 || x >= size_.X || y < 0 || y >= size_.Y) return 0;
  return cells_[static_cast<std::size_t>(y * size_.X + x)].Attr;
}

char32_t HeadlessBackend::CharAt(int x, int y) const {
  if (x < 0 || x >= size_.X || y < 0 || y >= size_.Y) return 0;
  return cells_[static_cast<std::size_t>(y * size_.X + x)].Ch;
}

std::string HeadlessBackend::Dump() const {
  std::string out;
  for (int y = 0; y < size_.Y; ++y) out += Line(y) + "\n";
  return out;
}

std::string HeadlessBackend::AttrDump() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int y = 0; y < size_.Y; ++y) {
    for (int x = 0; x < size_.X; ++x) {
      TAttr a = AttrAt(x, y);
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

TPoint HeadlessBackend::Find(const std::string& text) const {
  for (int y = 0; y < size_.Y; ++y) {
    std::u32string line = FromUtf8(Line(y));
    auto p = line.find(FromUtf8(text));
    if (p != std::u32string::npos) return {static_cast<int>(p), y};
  }
  return {-1, -1};
}

}  // namespace tv
