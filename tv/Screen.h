// TScreen: the cells of the whole screen as the views last painted them, and the cells the
// backend shows. Flush sends only the differences.
#pragma once

#include <vector>

#include "tv/Backend.h"

namespace tv {

class TScreen {
 public:
  void Resize(TPoint size);
  TPoint Size() const { return size_; }
  TCell& At(int x, int y) { return cells_[Index(x, y)]; }
  const TCell& At(int x, int y) const { return cells_[Index(x, y)]; }
  void Fill(TCell cell);
  // Sends the changed runs of every row to the backend, then flushes it.
  void Flush(TBackend& backend);
  // Forgets what the backend shows, so the next Flush sends everything.
  void ForgetShown();

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.X) +
           static_cast<std::size_t>(x);
  }
  TPoint size_;
  std::vector<TCell> cells_;
  std::vector<TCell> shown_;
};

}  // namespace tv
