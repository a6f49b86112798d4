// The view of a kind over a file, for the viewer window, exports and `kelptool view`.
#pragma once

#include <memory>

#include "viewers/FileLines.h"

namespace view {

// Hex, text, BASIC or disassembly (view kinds 10 to 13); nullptr for any other kind.
std::unique_ptr<TFileLines> MakeLines(int viewKind, const TBlockBuf* chain,
                                      const tv::TStringList* strings, int mode,
                                      bool skipLoadAddress);

}  // namespace view
