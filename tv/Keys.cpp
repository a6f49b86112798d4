// Tables for the classic key codes: scan codes of the PC layout, Alt and Ctrl forms.
#include "tv/Keys.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tv {

namespace {
// Keys on the PC keyboard rows, each row starting at its first scan code.
struct Row {
  std::uint8_t first;
  std::string_view plain;
  std::string_view shifted;
};
constexpr Row kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
}  // namespace

std::uint8_t ScanCodeOf(char ch) {
  if (ch == ' ') return 0x39;
  for (const Row& r : kRows) {
    auto p = r.plain.find(ch);
    if (p == std::string_view::npos) p = r.shifted.find(ch);
    if (p != std::string_view::npos) return static_cast<std::uint8_t>(r.first + p);
  }
  return 0;
}

std::uint16_t KeyCodeOf(char ch) {
  return static_cast<std::uint16_t>((ScanCodeOf(ch) << 8) | static_cast<unsigned char>(ch));
}

std::uint16_t AltCodeOf(char ch) {
  auto c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (c >= '1' && c <= '9') return static_cast<std::uint16_t>((0x78 + (c - '1')) << 8);
  if (c == '0') return 0x8100;
  if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(ScanCodeOf(c) << 8);
  return 0;
}

char AltCharOf(std::uint16_t keyCode) {
  if ((keyCode & 0xFF) != 0) return 0;
  for (char c = 'a'; c <= 'z'; ++c)
    if (AltCodeOf(c) == keyCode) return static_cast<char>(c - 'a' + 'A');
  for (char c = '0'; c <= '9'; ++c)
    if (AltCodeOf(c) == keyCode) return c;
  return 0;
}

std::uint16_t CtrlCodeOf(char letter) {
  auto c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (c < 'a' || c > 'z') return 0;
  return static_cast<std::uint16_t>((ScanCodeOf(c) << 8) | (c - 'a' + 1));
}

std::uint16_t FunctionKeyCode(int n, int modifier) {
  if (n == 11) return modifier == 0 ? kbF11 : 0;
  if (n == 12) return modifier == 0 ? kbF12 : 0;
  if (n < 1 || n > 10) return 0;
  static constexpr int kBase[] = {0x3B, 0x54, 0x5E, 0x68};
  return static_cast<std::uint16_t>((kBase[modifier & 3] + n - 1) << 8);
}

}  // namespace tv

namespace tv {

std::uint16_t KeyFromName(const std::string& name) {
  if (name.empty()) return 0;
  if (name[0] >= '0' && name[0] <= '9') {
    char* end = nullptr;
    unsigned long v = std::strtoul(name.c_str(), &end, 0);
    return (end != nullptr && *end == '\0' && v <= 0xFFFF) ? static_cast<std::uint16_t>(v) : 0;
  }
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char* name;
    std::uint16_t code;
  } kPlain[] = {{"esc", kbEsc},     {"enter", kbEnter}, {"tab", kbTab},     {"shift-tab", kbShiftTab},
                {"back", kbBack},   {"ins", kbIns},     {"del", kbDel},     {"home", kbHome},
                {"end", kbEnd},     {"pgup", kbPgUp},   {"pgdn", kbPgDn},   {"up", kbUp},
                {"down", kbDown},   {"left", kbLeft},   {"right", kbRight}, {"space", kbSpace},
                {"f11", kbF11},     {"f12", kbF12}};
  for (const auto& k : kPlain)
    if (n == k.name) return k.code;
  int mod = 0;
  std::string rest = n;
  for (auto [prefix, m] : {std::pair{"shift-", 1}, std::pair{"ctrl-", 2}, std::pair{"alt-", 3}})
    if (n.rfind(prefix, 0) == 0) {
      mod = m;
      rest = n.substr(std::string(prefix).size());
    }
  if (rest.size() >= 2 && rest[0] == 'f' && rest.size() <= 3) {
    int f = std::atoi(rest.c_str() + 1);
    return FunctionKeyCode(f, mod);
  }
  if (rest.size() == 1 && mod == 3) return AltCodeOf(rest[0]);
  if (rest.size() == 1 && mod == 2) return CtrlCodeOf(rest[0]);
  return 0;
}

}  // namespace tv
