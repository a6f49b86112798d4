// Guessing what a file is, for the viewer's first view and mapping and for exports. The
// recognisers run in order and the first that knows the file decides; the file is unknown
// (type 0, no name) when none does.
#pragma once

#include "model/BlockBuf.h"
#include "viewers/ViewKinds.h"

namespace view {

// A recogniser fills `info` and returns true when it knows the file.
using TRecogniser = bool (*)(const TBlockBuf* chain, TFileTypeInfo& info);

TFileTypeInfo DetectFileType(const TBlockBuf* chain);

// A machine-code program that starts itself: loaded at $02A7.
bool RecogniseAutostart(const TBlockBuf* chain, TFileTypeInfo& info);

}  // namespace view
