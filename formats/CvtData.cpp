#include "formats/CvtData.h"

#include <cstring>

namespace {
constexpr char kSignature[] = "PRG formatted GEOS file V1.0";
constexpr std::size_t kSignatureAt = 30;
}  // namespace

bool IsCvtData(const TBlockBuf* first) {
  return first != nullptr &&
         std::memcmp(first->Data.data() + kSignatureAt, kSignature, sizeof kSignature - 1) == 0;
}
