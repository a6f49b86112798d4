#include "viewers/MakeLines.h"

#include "viewers/AsmLines.h"
#include "viewers/BasicLines.h"
#include "viewers/HexLines.h"
#include "viewers/TextLines.h"
#include "viewers/ViewKinds.h"

namespace view {

std::unique_ptr<TFileLines> MakeLines(int viewKind, const TBlockBuf* chain,
                                      const tv::TStringList* strings, int mode,
                                      bool skipLoadAddress) {
  switch (viewKind) {
    case vkind::Hex: return std::make_unique<THexLines>(chain, strings, mode, skipLoadAddress);
    case vkind::Text: return std::make_unique<TTextLines>(chain, strings, mode, skipLoadAddress);
    case vkind::Basic: return std::make_unique<TBasicLines>(chain, strings, mode);
    case vkind::Asm: return std::make_unique<TAsmLines>(chain, strings, mode, skipLoadAddress);
    default: return nullptr;
  }
}

}  // namespace view
