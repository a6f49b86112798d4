// Static texts and labels.
#include "tv/StaticText.h"

#include <vector>

#include "tv/Group.h"
#include "tv/Keys.h"
#include "tv/Palettes.h"

namespace tv {

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {
  GrowMode |= gfGrowHiX;
}

TPalette TStaticText::GetPalette() const { return pal::StaticText; }

std::vector<std::pair<std::string, bool>> TStaticText::Layout(const std::string& text, int width) {
  std::vector<std::pair<std::string, bool>> lines;
  std::u32string s = FromUtf8(text);
  std::size_t p = 0;
  bool centre = false;
  while (p < s.size()) {
    if (s[p] == U'\x03') {
      centre = true;
      ++p;
      continue;
    }
    // One line: up to the width, broken at the last blank, or at a line break.
    std::size_t end = p;
    std::size_t lastBlank = std::u32string::npos;
    while (end < s.size() && s[end] != U'\r' && s[end] != U'\n' &&
           static_cast<int>(end - p) < width) {
      if (s[end] == U' ') lastBlank = end;
      ++end;
    }
    std::size_t next = end;
    if (end < s.size() && s[end] != U'\r' && s[end] != U'\n' && lastBlank != std::u32string::npos &&
        lastBlank > p) {
      end = lastBlank;
      next = lastBlank + 1;
    } else if (end < s.size() && (s[end] == U'\r' || s[end] == U'\n')) {
      next = end + 1;
      if (s[end] == U'\r' && next < s.size() && s[next] == U'\n') ++next;
    }
    lines.emplace_back(ToUtf8(s.substr(p, end - p)), centre);
    bool hardBreak = end < s.size() && (s[end] == U'\r' || s[end] == U'\n');
    if (hardBreak) centre = false;
    p = next;
    if (width <= 0) break;
  }
  return lines;
}

void TStaticText::Draw() {
  TAttr color = MapColor(1);
  auto lines = Layout(GetText(), Size.X);
  TDrawBuffer b;
  for (int y = 0; y < Size.Y; ++y) {
    b.MoveChar(0, U' ', color, Size.X);
    if (y < static_cast<int>(lines.size())) {
      const auto& [line, centre] = lines[static_cast<std::size_t>(y)];
      int w = TextWidth(line);
      b.MoveStr(centre ? std::max(0, (Size.X - w) / 2) : 0, line, color, Size.X);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link) {
  Options |= ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
}

TPalette TLabel::GetPalette() const { return pal::Label; }

void TLabel::Draw() {
  std::uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
  TDrawBuffer b;
  b.MoveChar(0, U' ', static_cast<TAttr>(color & 0xFF), Size.X);
  b.MoveCStr(1, Text, color);
  WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  auto focusLink = [this, &event] {
    if (Link != nullptr && (Link->Options & ofSelectable) && !(Link->State & sfDisabled))
      Link->Focus();
    ClearEvent(event);
  };
  if (event.What == evMouseDown) {
    focusLink();
  } else if (event.What == evKeyDown) {
    char hot = HotKey(Text);
    if (hot == 0) return;
    bool plain = Owner != nullptr && Owner->CurrentPhase == TGroup::Phase::PostProcess &&
                 static_cast<char>(std::toupper(event.KeyDown.CharCode())) == hot;
    if (AltCharOf(event.KeyDown.KeyCode) == hot || plain) focusLink();
  } else if (event.What == evBroadcast &&
             (event.Message.Command == cmReceivedFocus ||
              event.Message.Command == cmReleasedFocus) && Link != nullptr) {
    Light = (Link->State & sfFocused) != 0;
    DrawView();
  }
}

}  // namespace tv
