// Drawing the block dump.
#include "diskmon/BlockDumpView.h"

#include "tv/C64Glyphs.h"
#include "tv/DrawBuffer.h"
#include "tv/Palettes.h"

namespace diskmon {

TBlockDumpView::TBlockDumpView(const tv::TRect& bounds) : tv::TView(bounds) {}

void TBlockDumpView::SetBlock(const dump::BlockBytes& data) {
  data_ = data;
  empty_ = false;
  DrawView();
}

tv::TPalette TBlockDumpView::GetPalette() const { return tv::pal::StaticText; }

void TBlockDumpView::Draw() {
  const auto attr = static_cast<tv::TAttr>(GetColor(1));
  for (int y = 0; y < Size.Y; ++y) {
    tv::TDrawBuffer b;
    b.MoveChar(0, U' ', attr, Size.X);
    if (!empty_ && y < dump::kRows) {
      b.MoveStr(0, dump::HexPart(data_, y), attr);
      const auto codes = dump::ScreenCodes(data_, y);
      for (int i = 0; i < 16 && dump::kCharColumn + i < Size.X; ++i)
        b[dump::kCharColumn + i] = tv::C64Cell(1, codes[static_cast<std::size_t>(i)], attr);
    }
    WriteLine(0, y, Size.X, 1, b);
  }
}

}  // namespace diskmon
