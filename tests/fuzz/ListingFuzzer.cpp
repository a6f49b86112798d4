// A file shown in the viewer as a listing: the type detection looks at it, then it is listed
// as BASIC (V2 and Simons' BASIC keywords), disassembled as 6502 code, and shown as hex and
// as text, each view built whole and written out as text. The first byte chooses the
// character mapping (any of the nine) and whether the load address is skipped; the rest is
// the file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/BlockList.h"
#include "tv/Resource.h"
#include "viewers/Detection.h"
#include "viewers/MakeLines.h"
#include "viewers/ViewKinds.h"

namespace {

const tv::TStringList* FileViewTexts() {
  static const std::unique_ptr<tv::TResourceFile> res =
      tv::TResourceFile::Open(KELPTON_BIN_DIR "/kelpton.res");
  static const std::unique_ptr<tv::TStringList> list = res ? res->GetStrings("FileView") : nullptr;
  if (list == nullptr) std::abort();
  return list.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = 1 + (data[0] & 0x0F) % 9;  // view::cmode, 1 to 9
  const bool skipLoadAddress = (data[0] & 0x10) != 0;
  const TBlockList chain =
      DataListFromBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  view::DetectFileType(chain.get());
  for (int kind = view::vkind::Hex; kind <= view::vkind::Asm; ++kind) {
    auto lines = view::MakeLines(kind, chain.get(), FileViewTexts(), mode, skipLoadAddress);
    if (lines) lines->AsText();
  }
  return 0;
}
