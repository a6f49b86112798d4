#include "viewers/Detection.h"

#include <array>

#include "viewers/BasicLines.h"
#include "viewers/Geos.h"
#include "viewers/Picture.h"

namespace view {

namespace {

// In the order they are asked: a GEOS file or a picture of the table is never taken for a
// program.
constexpr std::array<TRecogniser, 4> kRecognisers = {RecogniseGeos, RecognisePicture,
                                                     RecogniseBasic, RecogniseAutostart};

}  // namespace

bool RecogniseAutostart(const TBlockBuf* chain, TFileTypeInfo& info) {
  if (chain == nullptr || chain->Count < 2 || chain->Data[0] != 0xA7 || chain->Data[1] != 0x02)
    return false;
  info.Code = dtype::Autostart;
  info.Name = "autostart file";
  return true;
}

TFileTypeInfo DetectFileType(const TBlockBuf* chain) {
  TFileTypeInfo info;
  for (TRecogniser recognise : kRecognisers) {
    if (recognise(chain, info)) return info;
  }
  return info;
}

}  // namespace view
