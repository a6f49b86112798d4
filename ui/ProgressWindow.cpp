// Progress window and track map rows.
#include "ui/ProgressWindow.h"

#include "tv/FormatStr.h"
#include "tv/Palettes.h"
#include "ui/Strings.h"
#include "ui/TrackMap.h"

namespace ui {

namespace {

// The dialog palette with six more entries (33 to 38) for the map's marks.
const std::string& ProgressPalette() {
  static const std::string p = std::string(tv::pal::GrayDialog) + "\x84\x85\x86\x87\x88\x89";
  return p;
}

std::string Centred(const std::string& text) { return std::string(1, tv::kCentreMark) + text; }

std::string CounterText(int key, int value) { return Centred(tv::FormatStr(MainString(static_cast<std::uint16_t>(key)), {value})); }

}  // namespace

TTrackMapRow::TTrackMapRow(const tv::TRect& bounds, std::string cells)
    : TView(bounds), Cells(std::move(cells)) {}

tv::TPalette TTrackMapRow::GetPalette() const { return "\x07\x06\x21\x22\x23\x24\x25\x26"; }

void TTrackMapRow::Draw() {
  tv::TDrawBuffer b;
  b.MoveChar(0, U' ', MapColor(2), Size.X);
  for (int i = 0; i < Size.X && i < static_cast<int>(Cells.size()); ++i) {
    const CellLook look = TrackCellLook(static_cast<std::uint8_t>(Cells[static_cast<std::size_t>(i)]));
    b.MoveChar(i, tv::Cp437ToUnicode(look.Char), MapColor(look.Palette), 1);
  }
  WriteLine(0, 0, Size.X, 1, b);
}

TProgressWindow::TProgressWindow(const std::string& firstText, const std::string& secondText,
                                 int kind, int tracks)
    : TDialog(tv::TRect(0, 0, 1, 1), secondText), Kind(kind) {
  Flags = 0;
  const std::string heading = Centred(secondText + " " + firstText);
  if (kind == 5) {
    Tracks = tracks > 35 ? 40 : 35;
    Locate(tv::TRect(1, 1, Tracks + 5, 17));
    Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 1, Size.X - 2, 2), MainString(1160)));
    const std::string tens = Tracks == 40 ? "0000000001111111111222222222233333333334"
                                          : "00000000011111111112222222222333333";
    const std::string units = Tracks == 40 ? "1234567890123456789012345678901234567890"
                                           : "12345678901234567890123456789012345";
    Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 2, 2 + Tracks, 3), tens));
    Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 3, 2 + Tracks, 4), units));
    for (int row = 0; row < 11; ++row) {
      std::string cells;
      for (int t = 1; t <= Tracks; ++t) cells.push_back(static_cast<char>(InitialTrackCell(t, row)));
      Rows[static_cast<std::size_t>(row)] = Insert(std::make_unique<TTrackMapRow>(
          tv::TRect(2, 4 + row, 2 + Tracks, 5 + row), std::move(cells)));
    }
  } else {
    const int width = tv::TextWidth(firstText) + 16;
    const int bottom = (kind == 1 || kind == 4) ? 16 : 15;
    Locate(tv::TRect(0, 8, width, bottom));
    Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 1, width - 2, 2), heading));
    if (kind == 1 || kind == 4) {
      Counter1 = Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 3, width - 2, 4), CounterText(1124, 1)));
      Counter2 = Insert(std::make_unique<tv::TStaticText>(tv::TRect(2, 4, width - 2, 5), CounterText(1125, 0)));
    } else {
      Counter1 = Insert(std::make_unique<tv::TStaticText>(
          tv::TRect(2, 3, width - 2, 4), CounterText(kind == 2 ? 1127 : 1126, 1)));
    }
  }
  Options |= tv::ofCenterX;
  MoveTo((80 - Size.X) / 2, Origin.Y);
}

tv::TPalette TProgressWindow::GetPalette() const { return ProgressPalette(); }

void TProgressWindow::UpdateProgress(int a, int b, int state) {
  switch (Kind) {
    case 1:
    case 4:
      Counter1->Text = CounterText(1124, a);
      Counter2->Text = CounterText(1125, b);
      Counter1->DrawView();
      Counter2->DrawView();
      break;
    case 2:
    case 3:
      Counter1->Text = CounterText(Kind == 2 ? 1127 : 1126, a);
      Counter1->DrawView();
      break;
    case 5: {
      if (a < 1 || a > Tracks || b < 0 || b / 2 > 10) return;
      TTrackMapRow* row = Rows[static_cast<std::size_t>(b / 2)];
      auto& cell = row->Cells[static_cast<std::size_t>(a - 1)];
      cell = static_cast<char>(SetSectorState(static_cast<std::uint8_t>(cell), b, state));
      row->DrawView();
      break;
    }
    default: break;
  }
}

}  // namespace ui
