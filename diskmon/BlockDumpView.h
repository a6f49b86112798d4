// The 16 rows of the disk monitor's dump: the hex part in the dialog's colours, the
// characters in the C64 glyphs of the first character set.
#pragma once

#include "diskmon/dump/BlockDump.h"
#include "tv/View.h"

namespace diskmon {

class TBlockDumpView : public tv::TView {
 public:
  explicit TBlockDumpView(const tv::TRect& bounds);
  void SetBlock(const dump::BlockBytes& data);
  bool Empty() const { return empty_; }
  void Draw() override;
  tv::TPalette GetPalette() const override;

 private:
  dump::BlockBytes data_{};
  bool empty_ = true;
};

}  // namespace diskmon
