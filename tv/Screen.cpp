// The screen buffer and its difference flush.
#include "tv/Screen.h"

namespace tv {

void TScreen::Resize(TPoint size) {
  size_ = size;
  auto n = static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y);
  cells_.assign(n, TCell{});
  ForgetShown();
}

void TScreen::Fill(TCell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

void TScreen::ForgetShown() { shown_.assign(cells_.size(), TCell{0, 0}); }

void TScreen::Flush(TBackend& backend) {
  for (int y = 0; y < size_.Y; ++y) {
    int x = 0;
    while (x < size_.X) {
      if (cells_[Index(x, y)] == shown_[Index(x, y)]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < size_.X && !(cells_[Index(x, y)] == shown_[Index(x, y)])) {
        shown_[Index(x, y)] = cells_[Index(x, y)];
        ++x;
      }
      backend.WriteCells(start, y, &cells_[Index(start, y)], x - start);
    }
  }
  backend.Flush();
}

}  // namespace tv
